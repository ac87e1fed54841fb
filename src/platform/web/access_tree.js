// The accessible mirror's way from the game to the page: access.js lays the tree out.
mergeInto(LibraryManager.library, {
  re_access_show: function(jsonPtr) {
    if (window.RoomescapeAccess) window.RoomescapeAccess.show(JSON.parse(UTF8ToString(jsonPtr)));
  },
});
