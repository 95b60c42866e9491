// Page behaviour whose real homes (lesson texts, number fields, draggable
// rows) are not on the start screen, checked on the program's test-only page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { By, Key } from 'selenium-webdriver';
import { sessionForFile, sleep, viewportOnScreen, xdotool, eventually } from '../lib/session.mjs';

const hostile = "</style><script>alert(1)</script> \"double\" 'single' & <b>bold</b>";

let session;
let driver;

sessionForFile({ fixture: true, waitFor: 'fixture' }, (s) => {
  session = s;
  driver = s.driver;
});

const textOf = async (id) => driver.findElement(By.id(id)).getText();

test('typing -5 into a number field keeps -5', async () => {
  const field = await driver.findElement(By.id('fixture-number'));
  await field.click();
  await field.sendKeys('-5');
  await eventually(async () => assert.equal(await textOf('fixture-number-echo'), '-5'));
  // The host has answered every keystroke by now; the field still shows them.
  assert.equal(await field.getAttribute('value'), '-5');
});

test('a value the program sets reaches a field the user has typed in', async () => {
  const field = await driver.findElement(By.id('fixture-text'));
  await field.click();
  // Emptying the field by hand and typing again must not make a later
  // program-made empty value look like an old echo of the typing.
  await field.sendKeys('x', Key.BACK_SPACE, 'abc');
  await eventually(async () => assert.equal(await textOf('fixture-text-echo'), 'abc'));
  await driver.findElement(By.id('fixture-clear')).click();
  await eventually(async () => {
    assert.equal(await textOf('fixture-text-echo'), '');
    assert.equal(await field.getAttribute('value'), '');
  });
  await field.sendKeys('d');
  await eventually(async () => assert.equal(await textOf('fixture-text-echo'), 'd'));
  assert.equal(await field.getAttribute('value'), 'd');
});

test('a lesson text with markup and quotes shows literally and runs nothing', async () => {
  const p = await driver.findElement(By.id('fixture-lesson-text'));
  assert.equal(await driver.executeScript('return arguments[0].textContent', p), hostile);
  assert.equal(await p.getAttribute('title'), hostile);
  assert.equal(await driver.executeScript("return document.querySelectorAll('script, b').length"), 0);
  await assert.rejects(driver.switchTo().alert(), /alert/i, 'no alert is open');
  // Both sheets are in force: the prose rule of the second one applies.
  assert.equal(await driver.executeScript('return getComputedStyle(arguments[0]).whiteSpace', p), 'pre-wrap');
});

test('dragging a row with the real pointer delivers its drop', async () => {
  const origin = viewportOnScreen(session);
  const centre = async (id) => {
    const r = await driver.findElement(By.id(id)).getRect();
    return { x: Math.round(origin.x + r.x + r.width / 2), y: Math.round(origin.y + r.y + r.height / 2) };
  };
  const from = await centre('fixture-row-a');
  const to = await centre('fixture-row-c');
  xdotool('mousemove', from.x, from.y);
  xdotool('mousedown', 1);
  try {
    // Small steps with pauses: the drag starts only after the pointer has
    // moved a few pixels with the button held, and each step must be seen.
    for (let i = 1; i <= 10; i += 1) {
      xdotool('mousemove', from.x, Math.round(from.y + ((to.y - from.y) * i) / 10));
      await sleep(50);
    }
    await sleep(200);
  } finally {
    xdotool('mouseup', 1);
  }
  await eventually(async () => assert.equal(await textOf('fixture-drop-status'), 'row-a -> row-c'));
});

test('a click that arrives while a handler runs a dialog waits until the handler returns', async () => {
  const origin = viewportOnScreen(session);
  const centre = async (id) => {
    const r = await driver.findElement(By.id(id)).getRect();
    return { x: Math.round(origin.x + r.x + r.width / 2), y: Math.round(origin.y + r.y + r.height / 2) };
  };
  const dialog = await centre('fixture-dialog');
  const ping = await centre('fixture-ping');
  // Both clicks in one go, with the real pointer: the second reaches the
  // program while the first one's handler is still in its nested loop.
  xdotool('mousemove', dialog.x, dialog.y, 'click', 1, 'mousemove', ping.x, ping.y, 'click', 1);
  await eventually(async () => assert.equal(await textOf('fixture-dialog-log'), 'open closed ping'));
});

test('a radio the program checks comes back after a click on another of its group that no listener hears', async () => {
  const radio = (i) => driver.findElement(By.id(`fixture-radio-${i}`));
  const shown = async () => {
    let s = '';
    for (const i of [0, 1, 2]) s += (await radio(i).isSelected()) ? '1' : '0';
    return s;
  };
  assert.equal(await shown(), '100');
  await radio(2).click();
  assert.equal(await shown(), '001');
  await driver.findElement(By.id('fixture-radio-again')).click();
  await eventually(async () => assert.equal(await shown(), '100'));
});
