// The lesson library in the real window: a home holding three saved lessons
// and one corrupt file.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { By, Key } from 'selenium-webdriver';
import { startSession, waitForId, eventually, SESSION_MS } from '../lib/session.mjs';

// A lesson file as the save action writes it, around a lesson with `title`.
function lessonFile(title) {
  const lesson = {
    id: title.toLowerCase().replace(/\s+/g, '-'),
    schema_version: { major: 1, minor: 0 },
    title,
    domain: 'math',
    objective_id: 'obj-1',
    estimated_seconds: 300,
    steps: [],
    signals: {},
  };
  return JSON.stringify(
    {
      schema_version: 'nerolith-v3.0',
      lesson: { lesson, current_step_idx: 0, phase: 'Answering', mastery: {} },
      learner: null,
      default_open_as: null,
      generation_state: { kind: 'ready' },
    },
    null,
    2,
  );
}

// Title and modification time (seconds since 1970) of each saved lesson.
const saved = [
  ['dai-so.json', 'Đại số cơ bản', 1_700_000_200],
  ['hinh-hoc.json', 'Hình học phẳng', 1_700_000_300],
  ['xac-suat.json', 'Xác suất thống kê', 1_700_000_100],
];

let home;
let savedHome;
let session;
let driver;

before(async () => {
  home = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-library-home-'));
  const lessons = path.join(home, '.tessaloom', 'lessons');
  fs.mkdirSync(lessons, { recursive: true });
  for (const [name, title, seconds] of saved) {
    const file = path.join(lessons, name);
    fs.writeFileSync(file, lessonFile(title));
    fs.utimesSync(file, seconds, seconds);
  }
  fs.writeFileSync(path.join(lessons, 'hong.json'), '{"schema_version": "nerolith-v3.0", ');
  fs.writeFileSync(path.join(lessons, 'ghi-chu.txt'), 'not a lesson');
  // This file's program only: the suite's other files keep their home.
  savedHome = process.env.HOME;
  process.env.HOME = home;
  session = await startSession();
  driver = session.driver;
  await waitForId(driver, 'header-tab-bar');
}, { timeout: 2 * SESSION_MS });

after(async () => {
  if (session) await session.close();
  if (savedHome !== undefined) process.env.HOME = savedHome;
  if (home) fs.rmSync(home, { recursive: true, force: true });
}, { timeout: SESSION_MS });

const libraryOpen = async () => (await driver.findElements(By.id('library-overlay-backdrop'))).length === 1;
// The title cell clips its text (overflow hidden), which the driver's
// visible-text reading reports as empty: read the text content instead.
const rowTitles = async () =>
  driver.executeScript(
    "return [...document.querySelectorAll('#library-overlay-panel .library-row')].map((r) => r.firstChild.textContent)",
  );
const badges = async () => driver.findElements(By.css('#library-overlay-panel span[title]'));

async function ctrl(key) {
  await driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();
}

test('Ctrl+O opens the library with the count and the corrupt file marked', async () => {
  await ctrl('o');
  await eventually(async () => {
    assert.equal(await libraryOpen(), true);
    assert.equal(await driver.findElement(By.css('#library-overlay-panel h2')).getText(), 'Thư viện Bài học');
    assert.ok((await driver.findElement(By.css('#library-overlay-panel')).getText()).includes('4 bài học'));
    assert.deepEqual(await rowTitles(), ['Hình học phẳng', 'Đại số cơ bản', 'Xác suất thống kê'], 'newest first');
  });
  const marked = await badges();
  assert.equal(marked.length, 1);
  assert.equal(await marked[0].getText(), '!');
  assert.match(await marked[0].getAttribute('title'), /^file is corrupt: EOF while parsing a value at line 1 column \d+$/);
  const unreadable = await driver.findElements(By.xpath("//span[text()='Không thể đọc']"));
  assert.equal(unreadable.length, 1);
  assert.equal(
    await driver.executeScript('return document.activeElement ? document.activeElement.id : null'),
    'library-filter-input',
  );
});

test('typing in the filter narrows the rows and keeps the broken one', async () => {
  await driver.findElement(By.id('library-filter-input')).sendKeys('HÌNH');
  await eventually(async () => assert.deepEqual(await rowTitles(), ['Hình học phẳng']));
  assert.equal(await driver.findElement(By.id('library-filter-input')).getAttribute('value'), 'HÌNH');
  assert.equal((await badges()).length, 1);
  const input = driver.findElement(By.id('library-filter-input'));
  await input.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
  await eventually(async () => assert.equal((await rowTitles()).length, 3));
});

test('a sort button reorders the rows and shows its arrow', async () => {
  const title = driver.findElement(By.id('library-sort-title'));
  assert.equal(await title.getText(), 'Tiêu đề ⇅');
  await title.click();
  await eventually(async () => {
    assert.deepEqual(await rowTitles(), ['Đại số cơ bản', 'Xác suất thống kê', 'Hình học phẳng']);
    assert.equal(await driver.findElement(By.id('library-sort-title')).getText(), 'Tiêu đề ↓');
  });
  await driver.findElement(By.id('library-sort-title')).click();
  await eventually(async () => {
    assert.deepEqual(await rowTitles(), ['Hình học phẳng', 'Xác suất thống kê', 'Đại số cơ bản']);
    assert.equal(await driver.findElement(By.id('library-sort-title')).getText(), 'Tiêu đề ↑');
  });
});

test('Escape closes the library', async () => {
  await driver.findElement(By.id('library-filter-input')).click();
  await driver.actions().sendKeys(Key.ESCAPE).perform();
  await eventually(async () => assert.equal(await libraryOpen(), false));
});
