// The author page in the real window: a built-in template, a generation
// request served by the stand-in daemon (scripted to answer slowly), and the
// source-folder picker driven through the real GTK dialog.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import {
  sessionForFile, scriptedDaemonEnv, DIALOG_ENV, sleep, xdotool, eventually, STEP_MS, SESSION_MS, writeDaemonScript,
  openNativeDialog, nativeDialogClosed, visibleWindowsOf,
} from '../lib/session.mjs';

const PHYSICS = "Newton's Three Laws of Motion (Physics)";
const SUCCESS = '✅ Đã tạo bài học thành công! Cuộn xuống để xem trước.';
const NO_FOLDER = 'Chưa chọn — tiến trình sẽ gộp tối đa 20 file.';

// A home of our own, a daemon script that answers one request slowly, and a
// folder of 21 source files (one more than the daemon uses).
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-author-'));
const home = path.join(work, 'home');
const sources = path.join(work, 'many sources');
const script = path.join(work, 'daemon-script.jsonl');
fs.mkdirSync(home);
fs.mkdirSync(sources);
for (let i = 1; i <= 21; i += 1) fs.writeFileSync(path.join(sources, `note-${i}.md`), 'one two three\n');
// A folder whose one text file takes a while to count (sparse: no disk used).
const big = path.join(work, 'big source');
fs.mkdirSync(big);
fs.closeSync(fs.openSync(path.join(big, 'big.txt'), 'w'));
fs.truncateSync(path.join(big, 'big.txt'), 400 * 1024 * 1024);
const progress = (n, title) => ({ out: JSON.stringify({ type: 'progress', step_title: title, step_n: n, total_steps: 3 }) });
writeDaemonScript(script, [
  { ready: true },
  { read: true },
  { sleep_ms: 1500 },
  progress(1, 'Soạn dàn ý'),
  { sleep_ms: 2500 },
  progress(2, 'Viết câu hỏi'),
  { sleep_ms: 2500 },
  { lesson: true },
  { wait_eof: true },
]);

let session;
let driver;

sessionForFile({
  env: { ...scriptedDaemonEnv(home, script), ...DIALOG_ENV },
  waitFor: 'live',
  work,
}, (s) => {
  session = s;
  driver = s.driver;
});

const live = (css) => driver.findElement(By.css(`#live ${css}`));
const createButton = async () => {
  for (const b of await driver.findElements(By.css('#live button'))) {
    const text = await b.getText();
    if (text === '⚡ Tạo bài học' || text === '⏳ Đang tạo bài học…') return b;
  }
  throw new Error('no create button');
};
const folderLine = async () => {
  const row = await driver.findElement(By.xpath("//section[@id='live']//button[.='📁 Chọn thư mục']/.."));
  const spans = await row.findElements(By.css('span'));
  return spans[spans.length - 1];
};
const colourOf = (el) => driver.executeScript('return getComputedStyle(arguments[0]).color', el);
const statusText = async () => {
  const b = await createButton();
  return driver.executeScript('return arguments[0].nextElementSibling.textContent', b);
};

test('the physics template loads without the daemon', async () => {
  await eventually(async () => assert.equal(await statusText(), ''), SESSION_MS); // connected: empty slot
  await live('select option[value="physics-newtons-laws"]').click();
  await eventually(async () => {
    assert.equal(await statusText(), SUCCESS);
    assert.equal(await live('input[type="text"]').getAttribute('value'), 'physics-newtons-laws');
    const log = await driver.findElement(By.xpath("//section[@id='live']//label[.='Dòng thời gian sự kiện']/following-sibling::div"));
    assert.equal(await log.getText(), `[template] Đã nạp: ${PHYSICS}`);
  });
  const colour = await driver.executeScript(
    'return getComputedStyle(arguments[0].nextElementSibling).color',
    await createButton(),
  );
  assert.equal(colour, 'rgb(25, 135, 84)');
});

test('create shows the progress, then the success line; the button is disabled while busy', async () => {
  const button = await createButton();
  assert.equal(await button.isEnabled(), true);
  await button.click();
  await eventually(async () => {
    assert.match(await statusText(), /^🔄 Bước \d+\/\d+: /);
    const b = await createButton();
    assert.equal(await b.isEnabled(), false);
    assert.equal(await b.getText(), '⏳ Đang tạo bài học…');
  });
  await eventually(async () => {
    assert.equal(await statusText(), '🔄 Bước 1/3: Soạn dàn ý');
    assert.equal(await (await createButton()).isEnabled(), false);
    assert.equal((await driver.findElements(By.css('#live .block-skeleton'))).length, 1);
  });
  await eventually(async () => {
    assert.equal(await statusText(), SUCCESS);
    const b = await createButton();
    assert.equal(await b.isEnabled(), true);
    assert.equal(await b.getText(), '⚡ Tạo bài học');
  }, 30000);
  const log = await driver.findElement(By.xpath("//section[@id='live']//label[.='Dòng thời gian sự kiện']/following-sibling::div"));
  assert.equal(await log.getText(), '[client] Đang gửi yêu cầu tạo bài học…');
});

// ---- the folder dialog, driven as a user would ------------------------------

// Clicks the folder button and waits for the dialog's window; the click's
// own reply may only come once the dialog is closed.
const openFolderDialog = () =>
  openNativeDialog(session, async () =>
    (await driver.findElement(By.xpath("//section[@id='live']//button[.='📁 Chọn thư mục']"))).click(),
  );

test('cancelling the folder dialog changes nothing', async () => {
  const before = await driver.findElement(By.id('live')).getAttribute('innerHTML');
  assert.equal(await (await folderLine()).getText(), NO_FOLDER);
  const opened = await openFolderDialog();
  xdotool('key', 'Escape');
  await nativeDialogClosed(session, opened);
  await sleep(300);
  assert.equal(await driver.findElement(By.id('live')).getAttribute('innerHTML'), before);
});

test('a folder picked in the dialog shows its summary, with the warning colour beyond 20 files', async () => {
  const opened = await openFolderDialog();
  // The dialog opens on its recent files, where a typed path is not taken:
  // go to the home folder first. Then the location field takes the path;
  // Enter opens the folder in the dialog, and a second Enter chooses it.
  xdotool('key', 'alt+Home');
  await sleep(500);
  xdotool('key', 'ctrl+l');
  await sleep(300);
  xdotool('type', '--delay', '20', `${sources}/`);
  await sleep(300);
  xdotool('key', 'Return');
  await sleep(1000);
  if (visibleWindowsOf(session).includes(opened.dialog)) xdotool('key', 'Return');
  await nativeDialogClosed(session, opened);
  const expected = `${sources} (21 files (.md/.txt/.pdf) · ⚠️ vượt quá 20 files — chỉ 20 files đầu được dùng · ~63 words)`;
  await eventually(async () => assert.equal(await (await folderLine()).getText(), expected), STEP_MS);
  assert.equal(await colourOf(await folderLine()), 'rgb(220, 53, 69)');

  // A second dialog, cancelled, keeps the folder.
  const again = await openFolderDialog();
  xdotool('key', 'Escape');
  await nativeDialogClosed(session, again);
  await sleep(300);
  assert.equal(await (await folderLine()).getText(), expected);
});

test('the window answers while a large folder is counted', async () => {
  const opened = await openFolderDialog();
  xdotool('key', 'alt+Home');
  await sleep(500);
  xdotool('key', 'ctrl+l');
  await sleep(300);
  xdotool('type', '--delay', '20', `${big}/`);
  await sleep(300);
  xdotool('key', 'Return');
  await sleep(1000);
  if (visibleWindowsOf(session).includes(opened.dialog)) xdotool('key', 'Return');
  // The dialog closes at once; the count goes on off the page's thread.
  await nativeDialogClosed(session, opened);
  const counting = `${big} (đang đếm file…)`;
  assert.equal(await (await folderLine()).getText(), counting);
  // Another control is handled meanwhile: the scope card folds.
  const scopeHeader = await driver.findElement(By.css('#scope > button'));
  await scopeHeader.click();
  await eventually(async () => assert.ok((await scopeHeader.getText()).endsWith('▶')));
  assert.equal(await (await folderLine()).getText(), counting, 'handled before the count ended');
  await eventually(
    async () => assert.equal(await (await folderLine()).getText(), `${big} (1 files (.md/.txt/.pdf) · ~1 words)`),
    SESSION_MS,
  );
  await scopeHeader.click();
  await eventually(async () => assert.ok((await scopeHeader.getText()).endsWith('▼')));
});
