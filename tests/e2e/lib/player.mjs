// What the end-to-end tests read of the preview player: the built-in lessons
// and the state of the question on screen.
import fs from 'node:fs';

// A built-in lesson, as the program embeds it.
export const template = (id) =>
  JSON.parse(fs.readFileSync(new URL(`../../../templates/lessons/${id}.json`, import.meta.url), 'utf8'));

// The question blocks of the concept of a built-in lesson's step.
export const conceptQuestions = (id, step) =>
  template(id).steps[step].concept.rotation_pool.map((r) => r.question_block);

// The shown block and what lies around it: its prompt and class, its radios
// (how many, the index of the ticked one or -1, how many are disabled, the
// index of the focused one or -1), the reminder boxes (and their 💡
// headings), the praise lines and the dot of the shown step.
export const shownQuestion = (driver) =>
  driver.executeScript(`
    const frame = document.querySelector('#preview .step-frame');
    const block = frame.children[1];
    const radios = [...block.querySelectorAll('input[type=radio]')];
    const headings = [...document.querySelectorAll('#preview span')].filter((s) => s.textContent === 'Nhắc nhở khái niệm');
    const step = Number(/^Bước (\\d+)\\//.exec([...document.querySelectorAll('#preview span')]
      .map((s) => s.textContent).find((t) => t.startsWith('Bước ')))[1]) - 1;
    return {
      prompt: block.querySelector('p').textContent,
      blockClass: block.className,
      radios: radios.length,
      checked: radios.findIndex((r) => r.checked),
      disabled: radios.filter((r) => r.disabled).length,
      focused: radios.indexOf(document.activeElement),
      reminders: document.querySelectorAll('#preview .lx-overlay-ease').length,
      bulbs: headings.filter((s) => s.previousElementSibling?.textContent === '💡').length,
      praise: [...document.querySelectorAll('#preview span')].map((s) => s.textContent).filter((t) => t.startsWith('Chính xác — ')),
      dot: document.querySelectorAll('#preview .mastery-dot')[step].className,
    };`);
