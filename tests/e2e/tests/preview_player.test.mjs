// The preview player in the real window: a built-in lesson played through,
// saved through the real GTK save dialog (from its button and from Ctrl+S),
// listed by the library, and a generated lesson whose texts hold markup and
// quotes shown as plain text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { By, Key } from 'selenium-webdriver';
import {
  sessionForFile, scriptedDaemonEnv, DIALOG_ENV, sleep, xdotool, eventually, SESSION_MS, writeDaemonScript, openNativeDialog,
  nativeDialogClosed, visibleWindowsOf,
} from '../lib/session.mjs';

const TITLE = 'Understanding Linear Equations in One Variable';
const STEP_TITLES = [
  'What Is a Linear Equation?',
  'The Standard Form ax + b = 0',
  'Solving by Isolating the Variable',
  'Checking an Answer by Substitution',
  'Linear Equations in the Real World',
];
const PROPOSED = 'understanding-linear-equations-in-one-variable-lesson-652ecd3f.json';
const HOSTILE = "</style><script>alert(1)</script> \"double\" 'single' & <b>bold</b>";

// A home of our own with the lessons folder the save dialog starts in, and a
// daemon script that answers the one request with a lesson of hostile texts.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-player-'));
const home = path.join(work, 'home');
const lessons = path.join(home, '.tessaloom', 'lessons');
const script = path.join(work, 'daemon-script.jsonl');
fs.mkdirSync(lessons, { recursive: true });
const hostileLesson = {
  id: 'lesson-hostile',
  schema_version: { major: 1, minor: 0 },
  title: HOSTILE,
  domain: HOSTILE,
  objective_id: 'objective',
  estimated_seconds: 60,
  steps: [
    {
      id: 'step-1',
      title: HOSTILE,
      blocks: [{ type: 'text', id: 'text-1', version: { major: 1, minor: 0 }, content: HOSTILE }],
    },
  ],
  signals: {},
};
writeDaemonScript(script, [
  { ready: true },
  { read: true },
  { out: JSON.stringify({ type: 'lesson', payload: hostileLesson }) },
  { wait_eof: true },
]);

let session;
let driver;

sessionForFile({
  env: { ...scriptedDaemonEnv(home, script), ...DIALOG_ENV },
  work,
}, (s) => {
  session = s;
  driver = s.driver;
});

const inPreview = (xpath) => driver.findElement(By.xpath(`//section[@id='preview']${xpath}`));
const textOf = (xpath) => inPreview(xpath).then((e) => e.getAttribute('textContent'));
const counter = () => textOf("//span[starts-with(., 'Bước ')]");
const continueButton = () => inPreview("//button[.='Tiếp tục →']");
const saveStatus = () =>
  driver.executeScript(
    'return arguments[0].nextElementSibling.textContent',
    driver.findElement(By.xpath("//section[@id='preview']//button[.='💾 Lưu .json…']")),
  );

test('the algebra template shows its title, domain, first step and progress', async () => {
  await driver.findElement(By.css('#live select option[value="algebra-linear-equations"]')).click();
  await eventually(async () => {
    assert.equal(await textOf('//h2'), TITLE);
    assert.equal(await textOf("//p[starts-with(., 'Chủ đề: ')]"), 'Chủ đề: algebra');
    assert.equal(await counter(), 'Bước 1/5');
    assert.equal(await textOf('//h3'), STEP_TITLES[0]);
  });
  assert.equal((await driver.findElements(By.css('#preview .mastery-dot'))).length, 5);
  assert.equal(await saveStatus(), 'Chọn vị trí lưu file bài học.');
});

test('continue goes through the steps and is disabled on the last', async () => {
  for (let i = 1; i < STEP_TITLES.length; i += 1) {
    assert.equal(await (await continueButton()).isEnabled(), true);
    await (await continueButton()).click();
    await eventually(async () => {
      assert.equal(await counter(), `Bước ${i + 1}/5`);
      assert.equal(await textOf('//h3'), STEP_TITLES[i]);
    });
  }
  assert.equal(await (await continueButton()).isEnabled(), false);
  const fill = await driver.executeScript(
    "return [...document.querySelectorAll('#preview div')].find((d) => d.style.transition).style.width",
  );
  assert.equal(fill, '100%');
});

// ---- the save dialog, driven as a user would --------------------------------

const saveButtonClick = () => driver.findElement(By.xpath("//section[@id='preview']//button[.='💾 Lưu .json…']")).click();

test('cancelling the save dialog says so and writes nothing', async () => {
  const opened = await openNativeDialog(session, saveButtonClick);
  xdotool('key', 'Escape');
  await nativeDialogClosed(session, opened);
  await eventually(async () => assert.equal(await saveStatus(), 'Đã hủy — chưa lưu file.'));
  assert.deepEqual(fs.readdirSync(lessons), []);
});

// The name field has the focus and the proposed name: replace it.
async function typeName(name) {
  xdotool('key', 'ctrl+a');
  await sleep(200);
  xdotool('type', '--delay', '20', name);
  await sleep(300);
}

test('a bare name typed in the save dialog is saved with .json and a fresh session', async () => {
  const opened = await openNativeDialog(session, saveButtonClick);
  await typeName('bai-hoc');
  xdotool('key', 'Return');
  await nativeDialogClosed(session, opened);
  const saved = path.join(lessons, 'bai-hoc.json');
  await eventually(async () => assert.equal(await saveStatus(), `Đã lưu: ${saved}`));
  const file = JSON.parse(fs.readFileSync(saved, 'utf8'));
  assert.equal(file.schema_version, 'nerolith-v3.0');
  assert.equal(file.lesson.lesson.title, TITLE);
  assert.equal(file.lesson.current_step_idx, 0);
  assert.equal(file.lesson.phase, 'Answering');
  assert.deepEqual(file.lesson.mastery, {});
});

// The dialog asked before replacing the name as typed, not the one that
// ".json" makes of it: that name comes back in the chooser, whose own
// question guards the file. Returns the save dialog and the chooser shown again.
async function typeBareNameThatExists(saved, before) {
  const opened = await openNativeDialog(session, saveButtonClick);
  await typeName('bai-hoc');
  const again = await openNativeDialog(session, () => xdotool('key', 'Return'));
  assert.equal(visibleWindowsOf(session).includes(opened.dialog), false, 'the first chooser is closed');
  assert.deepEqual(fs.readFileSync(saved), before, 'nothing written before the chooser comes back');
  return { opened, again };
}

test('a bare name whose .json exists comes back in the chooser, which asks before replacing it', async () => {
  const saved = path.join(lessons, 'bai-hoc.json');
  const before = Buffer.from('{"an earlier lesson": true}\n');
  fs.writeFileSync(saved, before);

  // Declined: the question closes over the chooser, which is then cancelled.
  let { opened, again } = await typeBareNameThatExists(saved, before);
  let question = await openNativeDialog(session, () => xdotool('key', 'Return'));
  assert.deepEqual(fs.readFileSync(saved), before, 'nothing written while the question is open');
  xdotool('key', 'Escape');
  await nativeDialogClosed(session, question);
  assert.equal(visibleWindowsOf(session).includes(again.dialog), true, 'declined: the chooser stays open');
  xdotool('windowfocus', '--sync', again.dialog);
  xdotool('key', 'Escape');
  await nativeDialogClosed(session, again);
  await nativeDialogClosed(session, opened);
  await eventually(async () => assert.equal(await saveStatus(), 'Đã hủy — chưa lưu file.'));
  assert.deepEqual(fs.readFileSync(saved), before);

  // Accepted: the lesson replaces the file.
  ({ opened, again } = await typeBareNameThatExists(saved, before));
  question = await openNativeDialog(session, () => xdotool('key', 'Return'));
  assert.deepEqual(fs.readFileSync(saved), before, 'nothing written while the question is open');
  xdotool('key', 'Return'); // the question's default: replace
  await nativeDialogClosed(session, question);
  await nativeDialogClosed(session, again);
  await nativeDialogClosed(session, opened);
  await eventually(async () => assert.equal(await saveStatus(), `Đã lưu: ${saved}`));
  assert.equal(JSON.parse(fs.readFileSync(saved, 'utf8')).lesson.lesson.title, TITLE);
  assert.deepEqual(fs.readdirSync(lessons), ['bai-hoc.json']);
});

test('Ctrl+O lists the saved lesson in the library', async () => {
  await driver.actions().keyDown(Key.CONTROL).sendKeys('o').keyUp(Key.CONTROL).perform();
  await eventually(async () => {
    const rows = await driver.findElements(By.css('#library-overlay-panel .library-row'));
    assert.equal(rows.length, 1);
    assert.equal(await driver.executeScript('return arguments[0].firstChild.textContent', rows[0]), TITLE);
  });
  await driver.actions().sendKeys(Key.ESCAPE).perform();
  await eventually(async () => assert.equal((await driver.findElements(By.id('library-overlay-panel'))).length, 0));
});

test('Ctrl+S opens the same dialog with the proposed name in the lessons folder', async () => {
  const opened = await openNativeDialog(session, () =>
    driver.actions().keyDown(Key.CONTROL).sendKeys('s').keyUp(Key.CONTROL).perform(),
  );
  xdotool('key', 'Return'); // take the proposed name and folder
  await nativeDialogClosed(session, opened);
  const saved = path.join(lessons, PROPOSED);
  await eventually(async () => assert.equal(await saveStatus(), `Đã lưu: ${saved}`));
  assert.equal(JSON.parse(fs.readFileSync(saved, 'utf8')).lesson.lesson.id, 'lesson-652ecd3f');
});

test('a lesson whose texts hold markup shows them as text and runs nothing', async () => {
  const create = await driver.findElement(By.xpath("//section[@id='live']//button[.='⚡ Tạo bài học']"));
  await eventually(async () => assert.equal(await create.isEnabled(), true), SESSION_MS);
  await create.click();
  await eventually(async () => assert.equal(await textOf('//h2'), HOSTILE), SESSION_MS);
  assert.equal(await textOf("//p[starts-with(., 'Chủ đề: ')]"), `Chủ đề: ${HOSTILE}`);
  assert.equal(await textOf('//h3'), HOSTILE);
  assert.equal(await textOf("//p[contains(@class, 'lx-prose')]"), HOSTILE);
  // A new lesson drops the status of the last save.
  assert.equal(await saveStatus(), 'Chọn vị trí lưu file bài học.');
  const found = await driver.executeScript(`
    const preview = document.getElementById('preview');
    return {
      scripts: preview.querySelectorAll('script').length,
      bold: preview.querySelectorAll('b').length,
      styles: document.querySelectorAll('style').length,
    };`);
  assert.deepEqual(found, { scripts: 0, bold: 0, styles: 2 });
  // An alert would be open now and block the next command.
  assert.equal(await driver.executeScript('return document.title.length >= 0'), true);
  await assert.rejects(driver.switchTo().alert().getText(), { name: 'NoSuchAlertError' });
});
