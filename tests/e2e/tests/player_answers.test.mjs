// A concept step of a built-in lesson answered in the real window at
// 1100×800 by real clicks, wrong and then right: the question answered stays
// on the page with the learner's choice ticked, under exactly one feedback
// box, and takes no further answer; only "Đã hiểu — thử lại →" brings the
// next question, which opens with no radio ticked; the right answer is
// praised under the same question and marks the concept's dot mastered.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { By } from 'selenium-webdriver';
import { sessionForFile, eventually, mainWindowOf, xdotool } from '../lib/session.mjs';
import { conceptQuestions, shownQuestion } from '../lib/player.mjs';

const TEMPLATE = 'biology-cell-division';
const questions = conceptQuestions(TEMPLATE, 0);

let session;
let driver;

sessionForFile({}, (s) => {
  session = s;
  driver = s.driver;
});

// The focus follows the clicks; what is shown is the rest.
const shown = async () => {
  const { focused, ...rest } = await shownQuestion(driver);
  return rest;
};

// The radio of the question on screen whose choice is right, or a wrong one.
async function choice(right) {
  const { prompt } = await shown();
  const question = questions.find((q) => q.prompt === prompt);
  assert.ok(question, `the question on screen belongs to the concept: ${prompt}`);
  const pick = question.choices.find((c) => (c.id === question.correct_id) === right);
  const radio = await driver.executeScript(
    "return [...document.querySelectorAll('#preview .step-frame label')].find((l) => l.textContent === arguments[0]).querySelector('input')",
    pick.text,
  );
  await driver.executeScript('arguments[0].scrollIntoView({block: "center"})', radio);
  return { radio, prompt, index: question.choices.indexOf(pick) };
}

test('a concept step answered wrong, then right', async () => {
  xdotool('windowsize', mainWindowOf(session).id, 1100, 800);
  await eventually(async () => {
    assert.deepEqual(await driver.executeScript('return [innerWidth, innerHeight]'), [1100, 800]);
  });
  await driver.findElement(By.css(`#live select option[value="${TEMPLATE}"]`)).click();
  await eventually(async () => assert.equal((await shown()).radios, 4));
  const first = await shown();
  assert.deepEqual({ ...first, prompt: undefined }, {
    prompt: undefined, blockClass: 'lx-block ', radios: 4, checked: -1, disabled: 0, reminders: 0, bulbs: 0, praise: [],
    dot: 'mastery-dot ',
  });

  // Wrong: the same question, the clicked radio still ticked, taking no
  // answer, under exactly one reminder.
  const wrong = await choice(false);
  await wrong.radio.click();
  await eventually(async () => assert.equal((await shown()).reminders, 1));
  const reminded = await shown();
  assert.deepEqual(reminded, {
    prompt: wrong.prompt, blockClass: 'lx-block lx-shake', radios: 4, checked: wrong.index, disabled: 4, reminders: 1,
    bulbs: 1, praise: [], dot: 'mastery-dot in-progress',
  });
  assert.equal(await wrong.radio.isSelected(), true, 'the clicked radio');

  // "Đã hiểu — thử lại →": another question, nothing ticked, taking answers.
  const dismiss = await driver.findElement(By.xpath("//section[@id='preview']//button[.='Đã hiểu — thử lại →']"));
  await driver.executeScript('arguments[0].scrollIntoView({block: "center"})', dismiss);
  await dismiss.click();
  await eventually(async () => assert.equal((await shown()).reminders, 0));
  const next = await shown();
  assert.notEqual(next.prompt, wrong.prompt, 'a new question');
  assert.deepEqual({ ...next, prompt: undefined }, {
    prompt: undefined, blockClass: 'lx-block ', radios: 4, checked: -1, disabled: 0, reminders: 0, bulbs: 0, praise: [],
    dot: 'mastery-dot in-progress',
  });

  // Right: praised under the same question, its choice still ticked.
  const right = await choice(true);
  await right.radio.click();
  await eventually(async () => assert.equal((await shown()).dot, 'mastery-dot mastered'));
  const praised = await shown();
  assert.equal(praised.praise.length, 1);
  assert.match(praised.praise[0], /^Chính xác — /);
  assert.deepEqual({ ...praised, praise: undefined }, {
    prompt: right.prompt, blockClass: 'lx-block lx-pulse-correct', radios: 4, checked: right.index, disabled: 4,
    reminders: 0, bulbs: 0, praise: undefined, dot: 'mastery-dot mastered',
  });
  assert.equal(await right.radio.isSelected(), true, 'the clicked radio');
});
