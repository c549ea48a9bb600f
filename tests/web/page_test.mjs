// The browser build in Debian's headless Chromium (scripts/web --test):
// the page loads without console errors, the castle map appears (a pixel
// region and the bridge's screen message), a screenshot is saved, the saves
// survive a reload, the sound waits for the first key, Enter starts the first
// castle, the bridge's pause and resume reach the battle, a tap on the pause
// button pauses it, and the canvas fills and follows the window.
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

// How many colours (4 bits a channel) a region of a screenshot holds.
const regionColours = (page, png, x, y, w, h) => page.evaluate(async (b64, x0, y0, rw, rh) => {
  const img = new Image();
  img.src = 'data:image/png;base64,' + b64;
  await img.decode();
  const c = document.createElement('canvas');
  c.width = img.width;
  c.height = img.height;
  const g = c.getContext('2d');
  g.drawImage(img, 0, 0);
  const d = g.getImageData(x0, y0, rw, rh).data;
  const seen = new Set();
  for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
  return seen.size;
}, Buffer.from(png).toString('base64'), x, y, w, h);

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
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
  const gameLog = [];
  page.on('console', (m) => gameLog.push(m.text()));
  // Waits for the bridge's message of a screen change to `to`; on a timeout
  // says which screens came and the game's last log lines.
  const waitForScreen = (to, timeout) =>
    page.waitForFunction((s) => window.testMessages.some((m) => m.type === 'screen' && m.to === s),
                         {timeout, polling: 100}, to).catch(async (e) => {
      const seen = await page.evaluate(() => window.testMessages.map((m) => JSON.stringify(m)).join('\n'));
      console.error(`no screen change to ${to}; the bridge said:\n${seen}\nthe game's log:\n` +
                    gameLog.slice(-30).join('\n'));
      throw e;
    });

  // First visit: a fresh profile, nothing restored.
  await page.goto(url);
  await waitForScreen('LevelSelectionState', 60000);
  check(true, 'the bridge reported the castle map (LevelSelectionState)');
  check((await page.evaluate(() => window.IronRampart.restoredFiles || [])).length === 0,
        'the first visit restored no saves');
  await new Promise((r) => setTimeout(r, 1500));  // the map's entrance settles
  const shot = await page.screenshot({path: screenshotPath});
  const colours = await regionColours(page, shot, 120, 280, 240, 240);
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

  // The sound: the browser holds it until the player's first gesture.
  const soundState = () => page.evaluate(() => {
    const sdl = window.Module && Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
  });
  check(await soundState() !== 'none', 'the game opened its sound');
  // Headless Chromium lets sound start without a gesture whatever the
  // autoplay flag says; the context is held here as a windowed browser
  // holds it, so the page's own resume at the first key is what is tested.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  check(await soundState() === 'suspended', `the sound is held until a gesture (${await soundState()})`);

  // Enter on the map presses the highlighted first castle: the battle.
  await new Promise((r) => setTimeout(r, 1500));
  await page.focus('#canvas');
  await page.keyboard.press('Enter');
  await waitForScreen('InGameMenuState', 20000);
  check(true, 'Enter started the first castle (InGameMenuState)');
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', {timeout: 5000, polling: 100})
    .catch(() => {});
  check(await soundState() === 'running', `the sound started after the key (${await soundState()})`);
  await new Promise((r) => setTimeout(r, 3000));  // the battle's entrance
  const battle = await page.screenshot({path: screenshotPath.replace(/[^/]*$/, 'battle.png')});
  // The castle's wall at the left of the battlefield.
  const battleColours = await regionColours(page, battle, 0, 200, 400, 400);
  check(battleColours > 20, `the battle is drawn (${battleColours} colours)`);

  // The bridge: pause, then resume.
  const screens = () => page.evaluate(() => window.testMessages.filter((m) => m.type === 'screen').length);
  const before = await screens();
  // A focus loss pauses the battle once the player is ready (after the
  // entrance and the first tutorial hint): pause, and give the focus back
  // to try again until it is.
  const post = (command) => page.evaluate((c) => window.postMessage({ironRampart: c}, location.origin), command);
  const paused = () => page.evaluate(() => window.testMessages.some((m) => m.type === 'screen' &&
                                                                             m.to === 'PauseMenuState'));
  for (let attempt = 0; attempt < 20 && !(await paused()); ++attempt) {
    await post('pause');
    await new Promise((r) => setTimeout(r, 1000));
    if (!(await paused())) await post('resume');
    await new Promise((r) => setTimeout(r, 200));
  }
  check(await paused(), 'the bridge paused the battle (PauseMenuState)');
  // "resume" gives the focus back; the pause screen stays, as on a phone,
  // until the player resumes (Escape: the countdown, then the battle).
  await page.evaluate(() => window.postMessage({ironRampart: 'resume'}, location.origin));
  await new Promise((r) => setTimeout(r, 500));
  check((await page.evaluate(() => window.testMessages.filter((m) => m.type === 'screen').pop().to)) ===
        'PauseMenuState', 'the pause screen waits for the player after "resume"');
  await page.keyboard.press('Escape');
  await page.waitForFunction((n) => {
    const s = window.testMessages.filter((m) => m.type === 'screen');
    return s.length > n && s[s.length - 1].from === 'PauseMenuState' && s[s.length - 1].to === 'InGameMenuState';
  }, {timeout: 10000, polling: 100}, before);
  check(true, 'the player resumed the battle after the bridge\'s "resume" (PauseMenuState to InGameMenuState)');

  // Touch: a tap on the battle's pause button (top right) after the
  // countdown pauses again.
  await new Promise((r) => setTimeout(r, 4500));
  const pauses = () => page.evaluate(() => window.testMessages.filter((m) => m.type === 'screen' &&
                                                                              m.to === 'PauseMenuState').length);
  const pausedBefore = await pauses();
  await page.touchscreen.tap(1225, 55);
  await page.waitForFunction((n) => window.testMessages.filter((m) => m.type === 'screen' &&
                                                                       m.to === 'PauseMenuState').length > n,
                             {timeout: 5000, polling: 100}, pausedBefore).catch(() => {});
  check(await pauses() > pausedBefore, 'a tap on the pause button paused the battle (PauseMenuState)');

  // The canvas fills the window at the display's pixels, and follows it.
  const canvasFits = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = window.devicePixelRatio || 1;
    return c.width === Math.round(window.innerWidth * r) && c.height === Math.round(window.innerHeight * r);
  });
  const canvasSize = () => page.evaluate(() => `${canvas.width}x${canvas.height} in ${innerWidth}x${innerHeight}`);
  check(await canvasFits(), `the canvas fills the window (${await canvasSize()})`);
  await page.setViewport({width: 960, height: 600});
  await page.waitForFunction(() => canvas.width === innerWidth && canvas.height === innerHeight,
                             {timeout: 5000, polling: 100}).catch(() => {});
  check(await canvasFits(), `the canvas follows a resized window (${await canvasSize()})`);

  check(consoleErrors.length === 0, `no console errors${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
} finally {
  await browser.close();
}
if (failures.length) {
  console.error(`page test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('page test: all checks passed');
