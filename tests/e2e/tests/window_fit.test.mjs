// The author page in windows of 1100×800 and 800×600: its end can be reached
// and clicked, the document itself never scrolls, Tab never hides the title
// bar; and a real double click on the create button sends one request.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import {
  sessionForFile, scriptedDaemonEnv, mainWindowOf, viewportOnScreen, xdotool, sleep, eventually, SESSION_MS, writeDaemonScript,
} from '../lib/session.mjs';

const SUCCESS = '✅ Đã tạo bài học thành công! Cuộn xuống để xem trước.';

// The stand-in daemon answers two requests, the first slowly, and counts
// every request line it is sent.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-fit-'));
const home = path.join(work, 'home');
const script = path.join(work, 'daemon-script.jsonl');
const tally = path.join(work, 'requests-taken');
fs.mkdirSync(home);
writeDaemonScript(script, [
  { ready: true },
  { tally },
  { read: true },
  { sleep_ms: 4000 },
  { lesson: true },
  { read: true },
  { sleep_ms: 300 },
  { lesson: true },
  { wait_eof: true },
]);

let session;
let driver;

sessionForFile({
  env: scriptedDaemonEnv(home, script),
  work,
}, (s) => {
  session = s;
  driver = s.driver;
});

// The program's main window, resized to the given page size.
async function resize(width, height) {
  xdotool('windowsize', mainWindowOf(session).id, width, height);
  await eventually(async () => {
    assert.deepEqual(await driver.executeScript('return [innerWidth, innerHeight]'), [width, height]);
  });
}

const documentScroll = () => driver.executeScript('return document.scrollingElement.scrollTop');
const continueButton = () => driver.findElement(By.xpath("//section[@id='preview']//button[.='Tiếp tục →']"));
const counter = () =>
  driver.findElement(By.xpath("//section[@id='preview']//span[starts-with(., 'Bước ')]")).getAttribute('textContent');
// The page's own scroll area: the parent of the cards.
const scrollToEnd = () =>
  driver.executeScript(
    "const area = document.getElementById('setup').parentElement; area.scrollTop = area.scrollHeight; return area.scrollTop;",
  );
const rectOf = (element) => driver.executeScript('return arguments[0].getBoundingClientRect().toJSON()', element);

// Clicks the element's centre with the real pointer.
async function realClick(element, times = 1) {
  const origin = viewportOnScreen(session);
  const r = await rectOf(element);
  const x = Math.round(origin.x + r.x + r.width / 2);
  const y = Math.round(origin.y + r.y + r.height / 2);
  // The page takes a click only once it has seen the pointer move inside
  // it: a pointer coming in from outside the window first enters, then moves.
  xdotool('mousemove', x - 2, y - 2);
  await sleep(150);
  xdotool('mousemove', x, y);
  await sleep(150);
  xdotool('click', '--repeat', times, '--delay', 80, 1);
}

// The title bar sits right below the header, at the top of the window.
async function titleBarAtTop() {
  const [header, bar] = await driver.executeScript(`
    const bar = [...document.querySelectorAll('span')].find((s) => s.textContent === 'Công cụ tạo bài học tương tác chuẩn Lumora').parentElement;
    return [document.getElementById('header-tab-bar').getBoundingClientRect().toJSON(), bar.getBoundingClientRect().toJSON()];`);
  assert.equal(header.top, 0);
  assert.equal(bar.top, header.bottom);
}

// Each size loads another template, so that choosing it loads a lesson afresh.
for (const [width, height, template] of [[1100, 800, 'algebra-linear-equations'], [800, 600, 'physics-newtons-laws']]) {
  test(`at ${width}×${height} the end of the page is reached and clicked; the document never scrolls`, async () => {
    await resize(width, height);
    await driver.findElement(By.css(`#live select option[value="${template}"]`)).click();
    await eventually(async () => assert.match(await counter(), /^Bước 1\//));
    // Nothing focused (the Tab test may have left a control focused, which a
    // relayout would scroll back into view).
    await driver.executeScript('document.activeElement.blur()');
    await sleep(300);
    assert.ok((await scrollToEnd()) > 0, 'the page is longer than the window');
    const button = await continueButton();
    let r = await rectOf(button);
    await eventually(async () => {
      await sleep(200);
      const again = await rectOf(button);
      assert.deepEqual(again, r, 'the page has come to rest');
      r = again;
    });
    assert.ok(r.top >= 0 && r.left >= 0 && r.bottom <= height && r.right <= width, JSON.stringify(r));
    await realClick(button);
    await eventually(async () => assert.match(await counter(), /^Bước 2\//));
    assert.equal(await documentScroll(), 0);
    await titleBarAtTop();
  });

  test(`at ${width}×${height} Tab through every control leaves the title bar at the top`, async () => {
    await resize(width, height);
    const controls = await driver.executeScript(
      "return document.querySelectorAll('button, input, select, textarea, [tabindex]').length",
    );
    await driver.executeScript("document.getElementById('tab-author').focus()");
    for (let i = 0; i < controls + 2; i += 1) xdotool('key', 'Tab');
    await sleep(300);
    assert.equal(await documentScroll(), 0);
    await titleBarAtTop();
    // Also after going back to the top of the page's own scroll area.
    await driver.executeScript("document.getElementById('setup').parentElement.scrollTop = 0");
    await titleBarAtTop();
  });
}

// A template chosen while a request is in flight shows success and enables
// the button while the link is still busy: the clicks of a double click then
// reach the page before the link takes anything.
test('a real double click on the create button sends one request', async () => {
  const create = await driver.findElement(By.xpath("//section[@id='live']//button[.='⚡ Tạo bài học']"));
  const status = () => driver.executeScript('return arguments[0].nextElementSibling.textContent', create);
  await driver.executeScript("arguments[0].scrollIntoView({block: 'center'})", create);
  await create.click();
  await eventually(async () => assert.equal(fs.readFileSync(tally, 'utf8'), '1'));
  await driver.findElement(By.css('#live select option[value="cs-recursion"]')).click();
  await eventually(async () => {
    assert.equal(await status(), SUCCESS);
    assert.equal(await create.isEnabled(), true);
  });
  await sleep(200);
  await realClick(create, 2);
  await eventually(async () => assert.equal(await create.getText(), '⏳ Đang tạo bài học…'));
  // Both requests answered; a third would have been written to the daemon
  // after the second.
  await eventually(async () => {
    assert.equal(await status(), SUCCESS);
    assert.equal(await create.isEnabled(), true);
  }, SESSION_MS);
  await sleep(1500);
  assert.equal(fs.readFileSync(tally, 'utf8'), '2');
});
