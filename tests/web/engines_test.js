// The browser tests, each case written once (tests/web/cases/*.js) and run in one engine:
// chromium, webkit or firefox (tests/web/harness/ has the drivers). The site is served from a
// copy in a temporary folder, so a case may change its files (a new build) or stop its server
// (an offline start). Usage: node engines_test.js ENGINE SITE_FOLDER [CASE...]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { engines, run } = require('./harness/driver.js');
const { Site } = require('./harness/site.js');

function cases(only) {
  const folder = path.join(__dirname, 'cases');
  const all = [];
  for (const file of fs.readdirSync(folder).filter((f) => f.endsWith('.js')).sort())
    for (const c of require(path.join(folder, file))) all.push({ ...c, name: `${path.basename(file, '.js')}/${c.name}` });
  return only.length ? all.filter((c) => only.some((o) => c.name.includes(o))) : all;
}

async function main() {
  const [engineName, folder, ...only] = process.argv.slice(2);
  if (!engines[engineName]) throw new Error(`usage: engines_test.js ${Object.keys(engines).join('|')} SITE_FOLDER [CASE...]`);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) throw new Error(`no site at ${folder}: ./scripts/web build`);
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), `roomescape-${engineName}-site-`));
  const shots = fs.mkdtempSync(path.join(os.tmpdir(), `roomescape-${engineName}-shots-`));
  fs.cpSync(folder, copy, { recursive: true });
  const site = new Site(copy);
  await site.start();
  try {
    const list = cases(only);
    const failed = await run(engineName, site, list, shots);
    console.log(`${engineName}: ${failed.length ? `failed: ${failed.join(', ')}` : 'every case passed'}; screenshots in ${shots}`);
    return failed.length === 0;
  } finally {
    await site.stop();
    fs.rmSync(copy, { recursive: true, force: true });
    fs.rmSync(site.log, { force: true });
  }
}

// Exits on its own: a browser that would not close must not keep the test running.
main().then((ok) => process.exit(ok ? 0 : 1), (e) => {
  console.error('browser test failed: ' + (e.stack || e));
  process.exit(1);
});
