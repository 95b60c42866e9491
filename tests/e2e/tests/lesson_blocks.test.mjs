// One lesson holding a block of every kind, played in the real window and
// answered through real input: clicks, typing into number and text fields, a
// mouse drag, the slider moved by keyboard. Every text of every block is
// hostile (markup, quotes) and must show as written.
//
// The lesson comes from the stand-in daemon in its scripted mode, which
// answers the page's generation request with exactly this lesson.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { By, Key } from 'selenium-webdriver';
import {
  startSession, waitForId, sleep, viewportOnScreen, xdotool, eventually, SESSION_MS,
} from '../lib/session.mjs';

const H = "</style><script>alert(1)</script> \"double\" 'single' & <b>bold</b>";
const FALLBACK = 'Review the question and consider what the source material established.';
const VERSION = { major: 1, minor: 0 };

const block = (type, id, fields) => ({ type, id, version: VERSION, ...fields });
const blocks = [
  block('text', 'b-text', { content: `${H} text` }),
  block('multiple_choice', 'b-mc', {
    prompt: `${H} mc`,
    choices: [{ id: 'a', text: `${H} choice A` }, { id: 'b', text: `${H} choice B` }],
    correct_id: 'a',
    explanation: `${H} mc explanation`,
  }),
  block('numeric_input', 'b-num', {
    prompt: `${H} numeric`, expected: -5, tolerance: 0, units: `${H} units`, bind: 'n', explanation: `${H} numeric explanation`,
  }),
  block('math_display', 'b-md', { latex: `${H} latex` }),
  block('math_input', 'b-mi', {
    prompt: `${H} math`, expected: 'x^2 + 1', grading: { method: 'numeric', tolerance: 0.5 }, bind: 'e',
    explanation: `${H} math explanation`,
  }),
  block('flashcard', 'b-fc', { front: `${H} front`, back: `${H} back` }),
  block('fill_in_blank', 'b-fib', { template: `${H} ___`, answers: ['Hà Nội'], explanation: `${H} fill explanation` }),
  block('drag_order', 'b-do', {
    prompt: `${H} order`,
    items: [{ id: 'one', text: `${H} one` }, { id: 'two', text: `${H} two` }, { id: 'three', text: `${H} three` }],
    correct_order: ['one', 'two', 'three'],
    explanation: `${H} order explanation`,
  }),
  block('slider_explore', 'b-se', { prompt: `${H} slider`, min: 0, max: 10, step: 1, target_range: [7, 9] }),
  block('reveal_ladder', 'b-rl', { prompt: `${H} ladder`, rungs: [{ level: 4, text: `${H} rung` }] }),
  block('match_pairs', 'b-mp', {
    prompt: `${H} pairs`,
    pairs: [{ left: `${H} L0`, right: `${H} R0` }, { left: `${H} L1`, right: `${H} R1` }],
    explanation: `${H} pairs explanation`,
  }),
];
const lesson = {
  id: 'every-block',
  schema_version: VERSION,
  title: `${H} title`,
  domain: 'e2e',
  objective_id: 'o',
  estimated_seconds: 60,
  steps: blocks.map((b, i) => ({ id: `s${i}`, title: `Step ${i} ${b.type}`, blocks: [b] })),
  signals: {},
};

let session;
let driver;
let work;

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-blocks-e2e-'));
  const script = path.join(work, 'daemon-script.jsonl');
  const reply = JSON.stringify({ type: 'lesson', payload: lesson });
  fs.writeFileSync(script, [
    JSON.stringify({ ready: true }),
    JSON.stringify({ read: true }),
    JSON.stringify({ out: reply }),
    JSON.stringify({ wait_eof: true }),
  ].join('\n') + '\n');
  // The program starts the stand-in from this checkout with this script.
  process.env.TESSALOOM_DAEMON_SCRIPT = script;
  process.env.TESSALOOM_ROOT = path.resolve(new URL('../../..', import.meta.url).pathname);
  process.env.PYTHON = process.env.PYTHON ?? 'python3';
  session = await startSession();
  driver = session.driver;
  await waitForId(driver, 'header-tab-bar');
  const create = await eventually(async () => {
    const b = await driver.findElement(By.xpath("//button[normalize-space(.)='⚡ Tạo bài học']"));
    assert.equal(await b.isEnabled(), true);
    return b;
  }, SESSION_MS);
  await press(create);
  await eventually(async () => assert.equal(await frameHeading(), 'Step 0 text'), SESSION_MS);
}, { timeout: 3 * SESSION_MS });

after(async () => {
  if (session) await session.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
}, { timeout: SESSION_MS });

// ---- page helpers ---------------------------------------------------------

const frame = () => driver.findElement(By.css('.step-frame'));
const frameHeading = async () => (await driver.findElement(By.css('.step-frame > h3')).getText()).trim();
// The shown block: the element after the step title.
const shownBlock = async () => (await frame()).findElement(By.xpath('./*[2]'));
const textContent = (el) => driver.executeScript('return arguments[0].textContent', el);
const blockClass = async () => (await shownBlock()).getAttribute('class');

async function inBlock(css) {
  return (await shownBlock()).findElement(By.css(css));
}
async function inBlockAll(css) {
  return (await shownBlock()).findElements(By.css(css));
}
async function buttonInBlock(text) {
  return (await shownBlock()).findElement(By.xpath(`.//button[normalize-space(.)=${xpathText(text)}]`));
}
function xpathText(s) {
  if (!s.includes("'")) return `'${s}'`;
  return `concat(${s.split("'").map((part) => `'${part}'`).join(`, "'", `)})`;
}

// The praise or the rule box of the shown block, once it is there.
async function expectPraise(explanation) {
  await eventually(async () => {
    const boxes = await inBlockAll('.lx-pulse-correct');
    const texts = await Promise.all(boxes.map(textContent));
    assert.ok(texts.some((t) => t.includes(`Chính xác — ${explanation}`)), texts.join(' | '));
  });
}
async function expectRule(lines = []) {
  await eventually(async () => {
    const box = await inBlock('.lx-overlay-ease');
    const text = await textContent(box);
    assert.ok(text.includes(FALLBACK), text);
    for (const line of lines) assert.ok(text.includes(line), `${line} in ${text}`);
  });
}
async function dismissRule() {
  const box = await inBlock('.lx-overlay-ease');
  await press(box.findElement(By.xpath(".//button[normalize-space(.)='Đã hiểu — thử lại →']")));
  await eventually(async () => assert.equal((await inBlockAll('.lx-overlay-ease')).length, 0));
}
async function nothingInterpreted() {
  assert.equal(await driver.executeScript("return document.querySelectorAll('script, b').length"), 0);
  await assert.rejects(driver.switchTo().alert(), /alert/i, 'no alert is open');
}
async function next(heading) {
  await press(driver.findElement(By.xpath("//button[normalize-space(.)='Tiếp tục →']")));
  await eventually(async () => assert.equal(await frameHeading(), heading));
}
// A real click, on an element first brought to the middle of the view: the
// page scrolls inside its own container, which the driver does not always
// bring an element fully into.
async function press(element) {
  const el = await element;
  await driver.executeScript("arguments[0].scrollIntoView({block: 'center'})", el);
  await el.click();
}

// ---- the lesson, block by block --------------------------------------------

test('the lesson title and the text block show their markup as text', async () => {
  assert.equal(await textContent(driver.findElement(By.xpath("//h2[contains(., 'title')]"))), `${H} title`);
  const p = await shownBlock();
  assert.equal(await p.getAttribute('class'), 'lx-prose');
  assert.equal(await textContent(p), `${H} text`);
  await nothingInterpreted();
});

test('multiple choice: a wrong click shows the rule, the right one the praise', async () => {
  await next('Step 1 multiple_choice');
  assert.equal(await textContent(await inBlock('p')), `${H} mc`);
  const labels = await inBlockAll('label');
  assert.deepEqual(await Promise.all(labels.map(textContent)), [`${H} choice A`, `${H} choice B`]);
  await press(labels[1]);
  await expectRule();
  assert.equal(await blockClass(), 'lx-block lx-shake');
  await press(labels[0]);
  await expectPraise(`${H} mc explanation`);
  assert.equal(await blockClass(), 'lx-block lx-pulse-correct');
  await nothingInterpreted();
});

test('numeric input: typing -5 keeps -5 and grades right; a wrong number shows the expected value', async () => {
  await next('Step 2 numeric_input');
  const field = await inBlock('input[type=number]');
  await press(field);
  await field.sendKeys('4');
  await press(await buttonInBlock('Kiểm tra'));
  await expectRule([`Kết quả kỳ vọng: ~-5.000 ${H} units`]);
  await field.clear();
  await field.sendKeys('-5');
  await eventually(async () => assert.equal(await field.getAttribute('value'), '-5'));
  await press(await buttonInBlock('Kiểm tra'));
  await expectPraise(`${H} numeric explanation`);
  assert.equal(await field.getAttribute('value'), '-5', 'the field still shows what was typed');
  assert.equal(await textContent(await inBlock('span')), `${H} units`);
  await nothingInterpreted();
});

test('math display shows its source as written', async () => {
  await next('Step 3 math_display');
  const code = await inBlock('.math-render code');
  assert.equal(await textContent(code), `${H} latex`);
  assert.equal(await (await inBlock('.math-render')).getAttribute('data-tex'), `${H} latex`);
});

test('math input: the preview follows the typing and the answer is compared without blanks', async () => {
  await next('Step 4 math_input');
  const field = await inBlock('input[type=text]');
  await press(field);
  await field.sendKeys('x ^ 2 + 1 <i>');
  await eventually(async () => assert.equal(await textContent(await inBlock('.math-preview code')), 'x ^ 2 + 1 <i>'));
  assert.equal(await (await inBlock('.math-preview')).getAttribute('data-tex'), 'x ^ 2 + 1 <i>');
  await press(await buttonInBlock('Nộp bài'));
  await expectRule();
  await dismissRule();
  assert.equal(await blockClass(), 'block math-input lx-block ');
  await field.clear();
  await field.sendKeys(' x^2+1 ');
  await press(await buttonInBlock('Nộp bài'));
  await expectPraise(`${H} math explanation`);
  await nothingInterpreted();
});

test('flashcard turns over and back', async () => {
  await next('Step 5 flashcard');
  assert.equal(await textContent(await inBlock('.lx-card p')), `${H} front`);
  await press(await buttonInBlock('Lật thẻ →'));
  await eventually(async () => assert.equal(await textContent(await inBlock('.lx-card p')), `${H} back`));
  await press(await buttonInBlock('← Lật lại'));
  await eventually(async () => assert.equal(await textContent(await inBlock('.lx-card p')), `${H} front`));
});

test('fill in blank: the typed answer is trimmed and case-folded', async () => {
  await next('Step 6 fill_in_blank');
  assert.equal(await textContent(await inBlock('p')), `${H} ___`);
  const field = await inBlock('input[type=text]');
  await press(field);
  await field.sendKeys('Ha Noi');
  await press(await buttonInBlock('Kiểm tra'));
  await expectRule();
  await field.clear();
  await field.sendKeys('  HÀ NỘI ');
  await press(await buttonInBlock('Kiểm tra'));
  await expectPraise(`${H} fill explanation`);
  await nothingInterpreted();
});

test('drag order: a real mouse drag and a tap swap put the rows in order', async () => {
  await next('Step 7 drag_order');
  const rowTexts = async () => Promise.all((await inBlockAll('.lx-draggable')).map(textContent));
  assert.deepEqual(await rowTexts(), [`1.${H} three`, `2.${H} two`, `3.${H} one`]);
  await press(await buttonInBlock('Kiểm tra thứ tự'));
  await expectRule();

  // Drag the third row onto the first with the real pointer.
  const origin = viewportOnScreen(session);
  let rows = await inBlockAll('.lx-draggable');
  await driver.executeScript("arguments[0].scrollIntoView({block: 'center'})", await shownBlock());
  await sleep(200);
  // Where an element is on the screen: the view's origin plus its place in the viewport.
  const centre = async (el) => {
    const r = await driver.executeScript(
      'const r = arguments[0].getBoundingClientRect(); return {x: r.x, y: r.y, width: r.width, height: r.height};', el);
    return { x: Math.round(origin.x + r.x + r.width / 2), y: Math.round(origin.y + r.y + r.height / 2) };
  };
  const from = await centre(rows[2]);
  const to = await centre(rows[0]);
  xdotool('mousemove', from.x, from.y);
  xdotool('mousedown', 1);
  try {
    for (let i = 1; i <= 10; i += 1) {
      xdotool('mousemove', from.x, Math.round(from.y + ((to.y - from.y) * i) / 10));
      await sleep(50);
    }
    await sleep(200);
  } finally {
    xdotool('mouseup', 1);
  }
  await eventually(async () => assert.deepEqual(await rowTexts(), [`1.${H} one`, `2.${H} three`, `3.${H} two`]));

  // Tap rows 2 and 3 to swap them.
  rows = await inBlockAll('.lx-draggable');
  await press(rows[1]);
  await eventually(async () => assert.match(await (await inBlockAll('.lx-draggable'))[1].getAttribute('style'), /255, 243, 191|#fff3bf/));
  await press((await inBlockAll('.lx-draggable'))[2]);
  await eventually(async () => assert.deepEqual(await rowTexts(), [`1.${H} one`, `2.${H} two`, `3.${H} three`]));
  await press(await buttonInBlock('Kiểm tra thứ tự'));
  await expectPraise(`${H} order explanation`);
  await nothingInterpreted();
});

test('slider: moved by keyboard into its target range', async () => {
  await next('Step 8 slider_explore');
  const valueLine = async () => textContent((await inBlockAll(':scope > div'))[2]);
  assert.equal(await valueLine(), 'Giá trị: 5.00');
  const slider = await inBlock('input[type=range]');
  await driver.executeScript('arguments[0].focus()', slider);
  await slider.sendKeys(Key.ARROW_RIGHT);
  await eventually(async () => assert.equal(await valueLine(), 'Giá trị: 6.00'));
  await slider.sendKeys(Key.ARROW_RIGHT);
  await eventually(async () => assert.equal(await valueLine(), 'Giá trị: 7.00 ✓ Nằm trong khoảng mục tiêu'));
  assert.equal(await (await inBlock('.lx-slider-fill')).getAttribute('class'), 'lx-slider-fill lx-slider-fill--in');
  assert.equal(await textContent(await inBlock('p')), `${H} slider`);
});

test('reveal ladder opens its rung', async () => {
  await next('Step 9 reveal_ladder');
  await press(await buttonInBlock('Mở gợi ý tiếp (1/1)'));
  await eventually(async () => assert.equal(await textContent(await inBlock('.lx-fade-slide-in')), `Mức 4:${H} rung`));
  assert.equal((await (await shownBlock()).findElements(By.xpath(".//p[normalize-space(.)='✓ Đã mở tất cả các gợi ý']"))).length, 1);
  await nothingInterpreted();
});

test('match pairs: a wrong pick shows the rule; the full matching the praise', async () => {
  await next('Step 10 match_pairs');
  const column = async (side) => {
    const columns = await inBlockAll(':scope > div:nth-child(2) > div');
    return columns[side === 'L' ? 0 : 1].findElements(By.css('button'));
  };
  // The item of pair i, wherever its column shows it.
  const item = async (side, i) => {
    for (const button of await column(side)) if ((await textContent(button)) === `${H} ${side}${i}`) return button;
    throw new Error(`no item ${side}${i}`);
  };
  assert.deepEqual(await Promise.all((await column('L')).map(textContent)), [`${H} L0`, `${H} L1`]);
  assert.deepEqual(await Promise.all((await column('R')).map(textContent)), [`${H} R1`, `${H} R0`], 'no pair side by side');
  await press(await item('L', 0));
  await press(await item('R', 1));
  await expectRule();
  assert.equal(await blockClass(), 'block match-pairs lx-block lx-shake');
  await press(await item('L', 0));
  await press(await item('R', 0));
  await press(await item('L', 1));
  await press(await item('R', 1));
  await expectPraise(`${H} pairs explanation`);
  assert.equal(await blockClass(), 'block match-pairs lx-block lx-pulse-correct');
  assert.equal(await (await item('L', 0)).isEnabled(), false, 'matched items are disabled');
  await nothingInterpreted();
});
