// What the page itself says (not the game's own labels), in the game's four languages, and the
// page's language: <html lang> and the title follow the game's language (English texts where
// it has none of its own). The page
// guesses it from the browser's languages by the game's own rule until the game says which
// it chose (re_page_language), and what is on screen is said again in that language.
var RoomescapeTexts = {
  texts: {
    en: {
      title: 'Room Escape: the locked room',
      noStorage: 'This browser does not let the game keep a save here (private browsing?): progress will be lost when the page closes.',
      couldNotLoad: 'The game could not load: ',
      stopped: 'The game stopped: ',
      ended: 'The game has ended. You can close this tab.',
      playAgain: 'Play again',
      upright: 'Please turn your phone upright to play.',
      noDrawing: 'This browser cannot draw the game: it offers neither WebGL2 nor a 2D canvas.',
      closeNotice: 'Close this notice',
    },
    ja: {
      title: 'Room Escape: 閉ざされた部屋',
      noStorage: 'このブラウザではセーブを残せません（プライベートブラウズ中？）。ページを閉じると進行状況は失われます。',
      couldNotLoad: 'ゲームを読み込めませんでした: ',
      stopped: 'ゲームが停止しました: ',
      ended: 'ゲームは終了しました。このタブは閉じてかまいません。',
      playAgain: 'もう一度遊ぶ',
      upright: 'スマートフォンを縦向きにしてお遊びください。',
      noDrawing: 'このブラウザではゲームを表示できません。WebGL2 も 2D キャンバスも使えません。',
      closeNotice: 'このお知らせを閉じる',
    },
    ko: {
      title: 'Room Escape: 잠긴 방',
      noStorage: '이 브라우저에서는 게임을 저장할 수 없습니다(사생활 보호 모드?). 페이지를 닫으면 진행 상황이 사라집니다.',
      couldNotLoad: '게임을 불러오지 못했습니다: ',
      stopped: '게임이 멈췄습니다: ',
      ended: '게임이 끝났습니다. 이 탭을 닫아도 됩니다.',
      playAgain: '다시 하기',
      upright: '휴대폰을 세로로 돌려 주세요.',
      noDrawing: '이 브라우저에서는 게임을 그릴 수 없습니다. WebGL2도 2D 캔버스도 없습니다.',
      closeNotice: '이 알림 닫기',
    },
    'zh-Hant': {
      title: 'Room Escape: 上鎖的房間',
      noStorage: '此瀏覽器無法在這裡保存進度（私密瀏覽？）：關閉頁面後進度將會遺失。',
      couldNotLoad: '無法載入遊戲：',
      stopped: '遊戲已停止：',
      ended: '遊戲已結束。您可以關閉此分頁。',
      playAgain: '再玩一次',
      upright: '請將手機轉為直向再遊玩。',
      noDrawing: '此瀏覽器無法顯示遊戲：既沒有 WebGL2，也沒有 2D 畫布。',
      closeNotice: '關閉此通知',
    },
  },
  language: 'en',
  listeners: [],
  // The game's rule: the first of the browser's languages it knows (Simplified Chinese is
  // known, and its texts are the English ones); the others are passed over.
  guess: function(languages) {
    for (var i = 0; i < languages.length; i++) {
      var tags = String(languages[i]).toLowerCase().split(/[-_.@]/), lang = tags[0];
      if (lang === 'ja' || lang === 'ko') return lang;
      if (lang === 'en' || lang === 'c' || lang === 'posix' || lang === '') return 'en';
      if (lang === 'zh') {
        if (tags.indexOf('hant') > 0) return 'zh-Hant';
        if (tags.indexOf('hans') > 0) return 'zh-Hans';
        return tags.some(function(t) { return t === 'tw' || t === 'hk' || t === 'mo'; }) ? 'zh-Hant' : 'zh-Hans';
      }
    }
    return 'en';
  },
  text: function(key) {
    var own = RoomescapeTexts.texts[RoomescapeTexts.language] || RoomescapeTexts.texts.en;
    return own[key] || RoomescapeTexts.texts.en[key];
  },
  // `tag` as the accessibility tree gives it (access.js sets <html lang> from the same).
  setLanguage: function(tag) {
    RoomescapeTexts.language = tag || 'en';
    document.documentElement.lang = RoomescapeTexts.language;
    document.title = RoomescapeTexts.text('title');
    RoomescapeTexts.listeners.forEach(function(f) { f(); });
  },
  // `f` runs now and whenever the language changes.
  follow: function(f) {
    RoomescapeTexts.listeners.push(f);
    f();
  },
};
RoomescapeTexts.setLanguage(RoomescapeTexts.guess(navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en']));
