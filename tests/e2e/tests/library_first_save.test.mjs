// A new user's first save in the real window, on a home of its own with no
// lessons folder yet: the library opens empty, the save dialog starts in the
// lessons folder (made for it) and takes the proposed name with Enter, and
// the library then lists the lesson. A second save under the same name asks
// before it replaces the file. The library is looked at in windows of
// 1100×800 and 800×600.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { By, Key } from 'selenium-webdriver';
import {
  sessionForFile, DIALOG_ENV, mainWindowOf, openNativeDialog, nativeDialogClosed, visibleWindowsOf, xdotool, outDir,
  eventually,
} from '../lib/session.mjs';

const TITLE = 'Understanding Linear Equations in One Variable';
const PROPOSED = 'understanding-linear-equations-in-one-variable-lesson-652ecd3f.json';
const NO_LESSONS = 'Không tìm thấy bài học nào trong thư mục này.';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-first-save-'));
const home = path.join(work, 'home');
const lessons = path.join(home, '.tessaloom', 'lessons');
fs.mkdirSync(home);

let session;
let driver;

sessionForFile({
  env: { HOME: home, ...DIALOG_ENV },
  work,
}, (s) => {
  session = s;
  driver = s.driver;
});

const libraryOpen = async () => (await driver.findElements(By.id('library-overlay-panel'))).length === 1;
const countText = () => driver.findElement(By.css('#library-overlay-panel h2 + span')).getText();
// The title cell clips its text, which the driver's visible-text reading
// reports as empty: read the text content instead.
const rowTitles = () =>
  driver.executeScript(
    "return [...document.querySelectorAll('#library-overlay-panel .library-row')].map((r) => r.firstChild.textContent)",
  );
const badges = () => driver.findElements(By.css('#library-overlay-panel span[title]'));
const saveButton = () => driver.findElement(By.xpath("//section[@id='preview']//button[.='💾 Lưu .json…']"));
const saveStatus = () => driver.executeScript('return arguments[0].nextElementSibling.textContent', saveButton());

async function openLibrary() {
  await driver.actions().keyDown(Key.CONTROL).sendKeys('o').keyUp(Key.CONTROL).perform();
  await eventually(async () => assert.equal(await libraryOpen(), true));
}

async function closeLibrary() {
  await driver.actions().sendKeys(Key.ESCAPE).perform();
  await eventually(async () => assert.equal(await libraryOpen(), false));
}

// A picture of the page for a person to look at, once the last change has
// been painted: the driver's picture may otherwise show an earlier frame.
async function screenshot(name) {
  await driver.executeAsyncScript(
    'const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done()));',
  );
  fs.mkdirSync(outDir, { recursive: true });
  fs.writeFileSync(path.join(outDir, name), Buffer.from(await driver.takeScreenshot(), 'base64'));
}

test('before any save the library is empty, not a failure', async () => {
  assert.equal(fs.existsSync(lessons), false);
  await openLibrary();
  await eventually(async () => {
    assert.equal(await countText(), '0 bài học');
    assert.ok((await driver.findElement(By.id('library-overlay-panel')).getText()).includes(NO_LESSONS));
  });
  assert.equal((await badges()).length, 0);
  await screenshot('library-first-use-empty.png');
  await closeLibrary();
});

test('the save dialog starts in the lessons folder, made for it, and Enter saves there', async () => {
  await driver.findElement(By.css('#live select option[value="algebra-linear-equations"]')).click();
  await eventually(async () => assert.equal(await driver.findElement(By.css('#preview h2')).getText(), TITLE));
  const opened = await openNativeDialog(session, () => saveButton().click());
  assert.equal(fs.statSync(lessons).isDirectory(), true, 'made before the dialog opened');
  assert.equal(fs.statSync(lessons).mode & 0o777, 0o700);
  assert.equal(fs.statSync(path.dirname(lessons)).mode & 0o777, 0o700);
  xdotool('key', 'Return'); // the proposed name in the folder the dialog shows
  await nativeDialogClosed(session, opened);
  const saved = path.join(lessons, PROPOSED);
  await eventually(async () => assert.equal(await saveStatus(), `Đã lưu: ${saved}`));
  assert.equal(JSON.parse(fs.readFileSync(saved, 'utf8')).lesson.lesson.title, TITLE);
});

test('the library then lists the saved lesson', async () => {
  await openLibrary();
  await eventually(async () => {
    assert.equal(await countText(), '1 bài học');
    assert.deepEqual(await rowTitles(), [TITLE]);
  });
  assert.equal((await badges()).length, 0);
  await closeLibrary();
});

test('a second save under the same name asks before replacing, and a declined replace keeps the file', async () => {
  const saved = path.join(lessons, PROPOSED);
  const before = fs.readFileSync(saved);
  const { mtimeMs } = fs.statSync(saved);
  const opened = await openNativeDialog(session, () => saveButton().click());
  // The proposed name again, which is taken: the replace question opens
  // over the chooser as one more window.
  const question = await openNativeDialog(session, () => xdotool('key', 'Return'));
  assert.deepEqual(fs.readFileSync(saved), before, 'nothing written while the question is open');
  xdotool('key', 'Escape'); // declines the replace
  await nativeDialogClosed(session, question);
  assert.equal(visibleWindowsOf(session).includes(opened.dialog), true, 'declined: the chooser stays open');
  xdotool('windowfocus', '--sync', opened.dialog);
  xdotool('key', 'Escape');
  await nativeDialogClosed(session, opened);
  await eventually(async () => assert.equal(await saveStatus(), 'Đã hủy — chưa lưu file.'));
  assert.deepEqual(fs.readFileSync(saved), before);
  assert.equal(fs.statSync(saved).mtimeMs, mtimeMs);
  assert.deepEqual(fs.readdirSync(lessons), [PROPOSED]);
});

for (const [width, height] of [[1100, 800], [800, 600]]) {
  test(`at ${width}×${height} the library with the saved lesson lies inside the window`, async () => {
    xdotool('windowsize', mainWindowOf(session).id, width, height);
    await eventually(async () => {
      assert.deepEqual(await driver.executeScript('return [innerWidth, innerHeight]'), [width, height]);
    });
    await openLibrary();
    await eventually(async () => assert.deepEqual(await rowTitles(), [TITLE]));
    const panel = await driver.executeScript(
      "return document.getElementById('library-overlay-panel').getBoundingClientRect().toJSON()",
    );
    assert.ok(panel.left >= 0 && panel.right <= width && panel.top >= 0 && panel.bottom <= height, JSON.stringify(panel));
    await screenshot(`library-first-save-${width}x${height}.png`);
    await closeLibrary();
  });
}
