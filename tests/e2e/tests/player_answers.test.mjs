// A concept step of a built-in lesson answered in the real window by real
// clicks, wrong and then right: every question the player presents opens
// with no radio ticked, the wrong answer brings exactly one reminder, during
// which the question takes no answer, and the right one is praised and marks
// the concept's dot mastered.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { By } from 'selenium-webdriver';
import { startSession, waitForId, eventually, SESSION_MS } from '../lib/session.mjs';

const TEMPLATE = 'biology-cell-division';
const lesson = JSON.parse(
  fs.readFileSync(new URL(`../../../templates/lessons/${TEMPLATE}.json`, import.meta.url), 'utf8'),
);
const concept = lesson.steps[0].concept;

let session;
let driver;

before(async () => {
  session = await startSession();
  driver = session.driver;
  await waitForId(driver, 'preview');
}, { timeout: 2 * SESSION_MS });
after(async () => {
  if (session) await session.close();
}, { timeout: SESSION_MS });

// What the page shows of the player: the question's prompt and radios, the
// reminder boxes and the first mastery dot.
const shown = () =>
  driver.executeScript(`
    const frame = document.querySelector('#preview .step-frame');
    const block = frame.children[1];
    const radios = [...block.querySelectorAll('input[type=radio]')];
    const headings = [...document.querySelectorAll('span')].filter((s) => s.textContent === 'Nhắc nhở khái niệm');
    return {
      prompt: block.querySelector('p').textContent,
      radios: radios.length,
      checked: radios.filter((r) => r.checked).length,
      disabled: radios.filter((r) => r.disabled).length,
      reminders: document.querySelectorAll('.lx-overlay-ease').length,
      bulbs: headings.filter((s) => s.previousElementSibling?.textContent === '💡').length,
      praise: [...document.querySelectorAll('span')].map((s) => s.textContent).filter((t) => t.startsWith('Chính xác — ')),
      dot: document.querySelector('#preview .mastery-dot').className,
    };`);

// The radio of the question on screen whose choice is right, or a wrong one.
async function choice(right) {
  const { prompt } = await shown();
  const question = concept.rotation_pool.map((r) => r.question_block).find((q) => q.prompt === prompt);
  assert.ok(question, `the question on screen belongs to the concept: ${prompt}`);
  const pick = question.choices.find((c) => (c.id === question.correct_id) === right);
  const radio = await driver.executeScript(
    "return [...document.querySelectorAll('#preview .step-frame label')].find((l) => l.textContent === arguments[0]).querySelector('input')",
    pick.text,
  );
  await driver.executeScript('arguments[0].scrollIntoView({block: "center"})', radio);
  return { radio, prompt };
}

test('a concept step answered wrong, then right', async () => {
  await driver.findElement(By.css(`#live select option[value="${TEMPLATE}"]`)).click();
  await eventually(async () => assert.equal((await shown()).radios, 4));
  const first = await shown();
  assert.deepEqual({ ...first, prompt: undefined }, {
    prompt: undefined, radios: 4, checked: 0, disabled: 0, reminders: 0, bulbs: 0, praise: [], dot: 'mastery-dot ',
  });

  // Wrong: the next variant, nothing ticked and taking no answer, under
  // exactly one reminder.
  const wrong = await choice(false);
  await wrong.radio.click();
  await eventually(async () => assert.notEqual((await shown()).prompt, wrong.prompt));
  const reminded = await shown();
  assert.deepEqual({ ...reminded, prompt: undefined }, {
    prompt: undefined, radios: 4, checked: 0, disabled: 4, reminders: 1, bulbs: 1, praise: [], dot: 'mastery-dot in-progress',
  });

  const dismiss = await driver.findElement(By.xpath("//section[@id='preview']//button[.='Đã hiểu — thử lại →']"));
  await driver.executeScript('arguments[0].scrollIntoView({block: "center"})', dismiss);
  await dismiss.click();
  await eventually(async () => assert.equal((await shown()).reminders, 0));
  const again = await shown();
  assert.equal(again.prompt, reminded.prompt, 'the same question, now taking answers');
  assert.equal(again.checked, 0);
  assert.equal(again.disabled, 0);

  // Right: praised apart from the next question, which opens unanswered.
  const right = await choice(true);
  await right.radio.click();
  await eventually(async () => assert.equal((await shown()).dot, 'mastery-dot mastered'));
  const praised = await shown();
  assert.notEqual(praised.prompt, right.prompt);
  assert.deepEqual({ ...praised, prompt: undefined }, {
    prompt: undefined, radios: 4, checked: 0, disabled: 0, reminders: 0, bulbs: 0,
    praise: ['Chính xác — lập luận rất tốt.'], dot: 'mastery-dot mastered',
  });
});
