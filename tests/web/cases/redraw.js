// WebGL frames redraw only what changed and show what a whole redraw would (Canvas2D's are
// checked in canvas2d.js, on its way to the room).
'use strict';
const { fail } = require('../harness/driver.js');
const { intoRoomChecked } = require('../harness/kept_frame.js');

module.exports = [
  {
    name: 'kept-frame-equals-whole',
    async run(t) {
      const page = await t.open({ scale: 2 });
      await t.toTitle(page);
      const drawn = await page.evaluate(() => window.Module.renderer || 'webgl');
      if (drawn !== 'webgl') fail(`the page draws with "${drawn}"`);
      await intoRoomChecked(t, page, 0);
      await t.shot(page, 'room', 5);
    },
  },
];
