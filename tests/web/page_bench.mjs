// Load figures of the browser build (scripts/web --bench): from the start of
// the page's navigation to the end of the game's first frame (the first call
// of the page's frame callback returning) and to the bridge's message of the
// castle map, in headless Chromium with a fresh profile each round.
//   node page_bench.mjs URL [ROUNDS]
import puppeteer from 'puppeteer-core';

const [url, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText || 5);
if (!url || !(rounds > 0)) {
  console.error('usage: node page_bench.mjs URL [ROUNDS]');
  process.exit(2);
}
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
});
const firstFrame = [];
const castleMap = [];
try {
  for (let round = 0; round < rounds; ++round) {
    const context = await browser.createBrowserContext();  // no saves, no cache
    const page = await context.newPage();
    await page.setViewport({width: 1280, height: 720});
    await page.evaluateOnNewDocument(() => {
      window.benchTimes = {};
      // The main loop's frames come through requestAnimationFrame once the
      // game runs (nothing else of the page asks for one).
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => raf((t) => {
        callback(t);
        if (window.benchTimes.firstFrame === undefined && window.Module && Module.calledRun)
          window.benchTimes.firstFrame = performance.now();
      });
      window.IronRampart = {onMessage: (m) => {
        if (m.type === 'screen' && m.to === 'LevelSelectionState' && window.benchTimes.castleMap === undefined)
          window.benchTimes.castleMap = performance.now();
      }};
    });
    await page.goto(url);
    await page.waitForFunction(() => window.benchTimes.castleMap !== undefined, {timeout: 60000, polling: 50});
    const times = await page.evaluate(() => window.benchTimes);
    firstFrame.push(times.firstFrame);
    castleMap.push(times.castleMap);
    await context.close();
  }
} finally {
  await browser.close();
}
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const show = (list) => `median ${median(list).toFixed(0)} ms (${list.map((v) => v.toFixed(0)).join(', ')})`;
console.log(`page load to the first frame: ${show(firstFrame)}`);
console.log(`page load to the castle map:  ${show(castleMap)}`);
