// The browser build in Debian's headless Chromium (scripts/web --test):
// the page loads without console errors, the castle map appears (a pixel
// region and the bridge's screen message), a screenshot is saved, and the
// saves survive a reload. (Keys and clicks do not reach the game in the
// page yet: docs/web.md, "Not working yet".)
//   node page_test.mjs URL SCREENSHOT.png
import puppeteer from 'puppeteer-core';

const [url, screenshotPath] = process.argv.slice(2);
if (!url || !screenshotPath) {
  console.error('usage: node page_test.mjs URL SCREENSHOT.png');
  process.exit(2);
}
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  const consoleErrors = [];
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(e.message));
  // The bridge's messages, kept from before the page's own script runs.
  await page.evaluateOnNewDocument(() => {
    window.testMessages = [];
    window.IronRampart = {onMessage: (m) => window.testMessages.push(m)};
  });
  const waitForScreen = (to, timeout) =>
    page.waitForFunction((s) => window.testMessages.some((m) => m.type === 'screen' && m.to === s),
                         {timeout, polling: 100}, to);

  // First visit: a fresh profile, nothing restored.
  await page.goto(url);
  await waitForScreen('LevelSelectionState', 60000);
  check(true, 'the bridge reported the castle map (LevelSelectionState)');
  check((await page.evaluate(() => window.IronRampart.restoredFiles || [])).length === 0,
        'the first visit restored no saves');
  await new Promise((r) => setTimeout(r, 1500));  // the map's entrance settles
  const shot = await page.screenshot({path: screenshotPath});
  // A region of the castle map (the first castle, left of centre) is drawn
  // in many colours, not the page's plain loading background.
  const colours = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(120, 280, 240, 240).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    return seen.size;
  }, Buffer.from(shot).toString('base64'));
  check(colours > 20, `the castle region shows the map's picture (${colours} colours)`);

  // What the game saved in its first start (the store, the device id).
  const written = await page.evaluate(() => FS.readdir('/home/web_user/.local/share/iron-rampart')
                                               .filter((n) => n !== '.' && n !== '..'));
  await new Promise((r) => setTimeout(r, 2500));  // the page writes the saves back each second

  // Second visit: what was saved comes back from IndexedDB.
  await page.reload();
  await waitForScreen('LevelSelectionState', 60000);
  const restored = await page.evaluate(() => window.IronRampart.restoredFiles || []);
  check(written.length > 0 && written.every((n) => restored.includes(n)),
        `the saves survived the reload (${restored.join(', ')})`);
  check(consoleErrors.length === 0, `no console errors${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
} finally {
  await browser.close();
}
if (failures.length) {
  console.error(`page test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('page test: all checks passed');
