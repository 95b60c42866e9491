// Number and range fields in the real page report what the shared table of
// cases says, the table the in-memory test document follows too.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { By } from 'selenium-webdriver';
import { sessionForFile, SESSION_MS } from '../lib/session.mjs';

const table = JSON.parse(fs.readFileSync(new URL('../../support/field_value_cases.json', import.meta.url), 'utf8'));

let session;
let driver;

sessionForFile({ fixture: true, waitFor: 'fixture-field-cases' }, (s) => {
  session = s;
  driver = s.driver;
});

// Steps run inside the page, so a case costs a few WebDriver round trips.
// Every step goes through the program: fixture controls send their events,
// the program re-renders, the page waits for the result to arrive.
const STEPS = `
  const byId = (id) => document.getElementById(id);
  const until = (check) => new Promise((resolve, reject) => {
    const start = Date.now();
    const tick = () => {
      const v = check();
      if (v !== undefined && v !== false) return resolve(v);
      if (Date.now() - start > 15000) return reject(new Error('the program did not answer'));
      setTimeout(tick, 5);
    };
    tick();
  });
  const setText = (id, text) => {
    const f = byId(id);
    f.value = text;
    f.dispatchEvent(new Event('input', { bubbles: true }));
  };
  // A fresh field (a new element) with the case's attributes.
  const newField = async (fieldId, attrs) => {
    const old = byId(fieldId);
    setText('fixture-case-attrs', Object.entries(attrs).map(([k, v]) => k + '=' + v).join(' '));
    byId('fixture-case-new').click();
    await until(() => byId(fieldId) !== old && Object.entries(attrs).every(([k, v]) => byId(fieldId).getAttribute(k) === v));
  };
  // The program writes the text to the field's value property.
  const programWrites = async (type, text) => {
    const before = byId('fixture-case-writes').textContent;
    setText('fixture-case-write-text', text);
    byId('fixture-case-write-' + type).click();
    await until(() => byId('fixture-case-writes').textContent !== before);
  };
  // F9 in the field: the program shows the value the page sent with the key.
  const reported = async (fieldId) => {
    const seq = Number(byId('fixture-case-report').textContent.split('|')[0]) + 1;
    byId(fieldId).dispatchEvent(new KeyboardEvent('keydown', { key: 'F9', bubbles: true }));
    const text = await until(() => {
      const t = byId('fixture-case-report').textContent;
      return t.startsWith(seq + '|') ? t : undefined;
    });
    return text.slice(text.indexOf('|') + 1);
  };
`;

async function inPage(body, ...args) {
  const result = await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const args = Array.from(arguments).slice(0, -1);
     ${STEPS}
     (async () => { ${body} })().then((value) => done({ value }), (error) => done({ error: String(error) }));`,
    ...args,
  );
  if (result.error) throw new Error(result.error);
  return result.value;
}

test('every case of the table, typed and written into real fields', { timeout: 10 * SESSION_MS }, async () => {
  assert.ok(table.cases.length > 0);
  const failures = [];
  for (const c of table.cases) {
    const fieldId = `fixture-case-${c.type}`;
    const label = `${c.type} ${JSON.stringify(c.attrs)} ${JSON.stringify(c.typed)}`;
    const written = await inPage(
      'await newField(args[0], args[1]); await programWrites(args[2], args[3]); return reported(args[0]);',
      fieldId, c.attrs, c.type, c.typed,
    );
    if (written !== c.written) failures.push(`${label} written: page ${JSON.stringify(written)}, table ${JSON.stringify(c.written)}`);

    let typed;
    if (c.type === 'number') {
      // Into the empty field, with the keyboard.
      await inPage('await newField(args[0], args[1]);', fieldId, c.attrs);
      if (c.typed !== '') await driver.findElement(By.id(fieldId)).sendKeys(c.typed);
      typed = await inPage('return reported(args[0]);', fieldId);
    } else {
      // A slider takes no typing: the text goes to its value property.
      typed = await inPage(
        'await newField(args[0], args[1]); byId(args[0]).value = args[2]; return reported(args[0]);',
        fieldId, c.attrs, c.typed,
      );
    }
    if (typed !== c.value) failures.push(`${label} typed: page ${JSON.stringify(typed)}, table ${JSON.stringify(c.value)}`);
  }
  assert.deepEqual(failures, []);
});
