// Only the learner's own choice answers, in the real window with real input:
// the arrow keys move through the choices of a multiple-choice question
// without answering it, Space and Enter answer it; a match-pairs block shows
// no pair side by side and is still completed by clicks. Both blocks are
// photographed at 1100×800 and 800×600.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import { sessionForFile, mainWindowOf, viewportOnScreen, xdotool, sleep, eventually, outDir } from '../lib/session.mjs';
import { template, conceptQuestions, shownQuestion } from '../lib/player.mjs';

const BIOLOGY = 'biology-cell-division';
const PHYSICS = 'physics-newtons-laws';

let session;
let driver;

sessionForFile({}, (s) => {
  session = s;
  driver = s.driver;
});

const shown = () => shownQuestion(driver);

const stepTitle = () => driver.findElement(By.css('#preview .step-frame > h3')).getText();

// Chooses a built-in lesson and goes on to its given step.
async function open(id, step = 0) {
  const steps = template(id).steps;
  await driver.findElement(By.css(`#live select option[value="${id}"]`)).click();
  await eventually(async () => assert.equal(await stepTitle(), steps[0].title));
  for (let i = 1; i <= step; i += 1) {
    const button = await driver.findElement(By.xpath("//section[@id='preview']//button[.='Tiếp tục →']"));
    await driver.executeScript("arguments[0].scrollIntoView({block: 'center'})", button);
    await button.click();
    await eventually(async () => assert.equal(await stepTitle(), steps[i].title));
  }
}

// Brings the shown block to the middle of the view and clicks its prompt
// with the real pointer: the next Tab starts from there.
async function clickPrompt() {
  const prompt = await driver.findElement(By.css('#preview .step-frame > :nth-child(2) > p'));
  await driver.executeScript("arguments[0].scrollIntoView({block: 'center'})", prompt);
  await sleep(200);
  const origin = viewportOnScreen(session);
  const r = await driver.executeScript('return arguments[0].getBoundingClientRect().toJSON()', prompt);
  const x = Math.round(origin.x + r.x + 4);
  const y = Math.round(origin.y + r.y + r.height / 2);
  // A pointer coming in from outside the page first enters, then moves.
  xdotool('mousemove', x - 2, y - 2);
  await sleep(150);
  xdotool('mousemove', x, y);
  await sleep(150);
  xdotool('click', 1);
}

// Real key presses; the page answers asynchronously, so a check that
// nothing happened waits a moment first.
async function keys(...names) {
  for (const name of names) {
    xdotool('key', name);
    await sleep(150);
  }
  await sleep(500);
}

test('multiple choice: the arrow keys look through the choices, Space and Enter answer', async () => {
  await open(BIOLOGY);
  const pool = conceptQuestions(BIOLOGY, 0);
  const start = await shown();
  const asked = pool.find((q) => q.prompt === start.prompt);
  assert.ok(asked, `a question of the first step: ${start.prompt}`);
  assert.equal(start.dot, 'mastery-dot ');

  await clickPrompt();
  await keys('Tab');
  await eventually(async () => assert.equal((await shown()).focused, 0, 'Tab reaches the first choice'));
  await keys('Down', 'Down');
  assert.deepEqual(await shown(), { ...start, checked: 2, focused: 2 }, 'moved and ticked, but nothing answered');

  // Space on the third choice, which is wrong in every question of the
  // step: the reminder under the same question, the choice still ticked.
  assert.notEqual(asked.choices[2].id, asked.correct_id);
  await keys('space');
  await eventually(async () => {
    const s = await shown();
    assert.equal(s.reminders, 1);
    assert.equal(s.dot, 'mastery-dot in-progress');
    assert.equal(s.prompt, start.prompt);
    assert.equal(s.checked, 2);
  });
  const dismiss = await driver.findElement(By.xpath("//section[@id='preview']//button[.='Đã hiểu — thử lại →']"));
  await driver.executeScript("arguments[0].scrollIntoView({block: 'center'})", dismiss);
  await dismiss.click();
  await eventually(async () => assert.equal((await shown()).reminders, 0));

  // Enter on the right choice of the next question, reached by arrows.
  const next = await shown();
  const nextAsked = pool.find((q) => q.prompt === next.prompt);
  const right = nextAsked.choices.findIndex((c) => c.id === nextAsked.correct_id);
  await clickPrompt();
  await keys('Tab', ...Array(right).fill('Down'));
  assert.deepEqual(await shown(), { ...next, checked: right === 0 ? -1 : right, focused: right });
  await keys('Return');
  await eventually(async () => {
    const s = await shown();
    assert.equal(s.dot, 'mastery-dot mastered');
    assert.deepEqual(s.praise, ['Chính xác — lập luận rất tốt.']);
    assert.equal(s.prompt, next.prompt);
    assert.equal(s.checked, right, 'the choice made with Enter is ticked');
  });
});

// The two columns of the shown match-pairs block, row by row.
const columns = () =>
  driver.executeScript(`
    const block = document.querySelector('#preview .step-frame').children[1];
    const [left, right] = block.children[1].children;
    const texts = (column) => [...column.querySelectorAll('button')].map((b) => b.textContent);
    return { blockClass: block.className, left: texts(left), right: texts(right) };`);

test('match pairs: no row holds a whole pair, and matching every pair by clicks completes it', async () => {
  await open(PHYSICS, 2);
  await eventually(async () => assert.equal((await columns()).blockClass, 'block match-pairs lx-block '));
  const { left, right } = await columns();
  const asked = conceptQuestions(PHYSICS, 2).find((q) => q.pairs.map((p) => p.left).join('\n') === left.join('\n'));
  assert.ok(asked, `a question of the step: ${left}`);
  assert.deepEqual([...right].sort(), asked.pairs.map((p) => p.right).sort(), 'every right item once');
  asked.pairs.forEach((pair, row) => assert.notEqual(right[row], pair.right, `row ${row} holds a whole pair`));

  const button = (text) =>
    driver.findElement(By.xpath(`//section[@id='preview']//div[contains(@class, 'match-pairs')]//button[.=${JSON.stringify(text)}]`));
  const press = async (text) => {
    const b = await button(text);
    await driver.executeScript("arguments[0].scrollIntoView({block: 'center'})", b);
    await b.click();
  };
  for (const pair of asked.pairs) {
    await press(pair.left);
    await press(pair.right);
    if (pair !== asked.pairs.at(-1)) {
      await eventually(async () => assert.equal(await (await button(pair.right)).isEnabled(), false));
      assert.deepEqual((await columns()).right, right, 'the column stays as it was');
    }
  }
  await eventually(async () => {
    const s = await shown();
    assert.equal(s.dot, 'mastery-dot mastered');
    assert.equal(s.praise.length, 1);
  });
});

// The program's main window, resized to the given page size.
async function resize(width, height) {
  xdotool('windowsize', mainWindowOf(session).id, width, height);
  await eventually(async () => {
    assert.deepEqual(await driver.executeScript('return [innerWidth, innerHeight]'), [width, height]);
  });
}

for (const [width, height] of [[1100, 800], [800, 600]]) {
  test(`at ${width}×${height} both blocks fit their frame (photographed)`, async () => {
    await resize(width, height);
    for (const [id, step, name] of [[BIOLOGY, 0, 'multiple-choice'], [PHYSICS, 2, 'match-pairs']]) {
      await open(id, step);
      const block = await driver.findElement(By.css('#preview .step-frame > :nth-child(2)'));
      await driver.executeScript("arguments[0].scrollIntoView({block: 'center'})", block);
      await sleep(300);
      // Nothing of the block sticks out of it sideways.
      const [outer, widest] = await driver.executeScript(`
        const block = arguments[0];
        const outer = block.getBoundingClientRect();
        return [outer.toJSON(), Math.max(...[...block.querySelectorAll('*')].map((e) => e.getBoundingClientRect().right))];`,
      block);
      assert.ok(outer.right <= width, `${name}: ${JSON.stringify(outer)}`);
      assert.ok(widest <= outer.right + 0.5, `${name}: ${widest} > ${outer.right}`);
      fs.mkdirSync(outDir, { recursive: true });
      fs.writeFileSync(path.join(outDir, `${name}-${width}x${height}.png`), Buffer.from(await driver.takeScreenshot(), 'base64'));
    }
  });
}
