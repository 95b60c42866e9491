import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { By, Key } from 'selenium-webdriver';
import { sessionForFile, outDir, eventually } from '../lib/session.mjs';

let session;
let driver;

sessionForFile({ waitFor: 'header-tab-bar' }, (s) => {
  session = s;
  driver = s.driver;
});

const activeId = () => driver.executeScript('return document.activeElement ? document.activeElement.id : null');
const paletteOpen = async () => (await driver.findElements(By.id('command-palette-input'))).length === 1;
const scoreChips = async () => (await driver.findElements(By.id('score-chip'))).length;

async function ctrl(key) {
  await driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();
}

async function clickBlankSpace() {
  // The middle of the empty main area: nothing there takes focus.
  await driver.actions().move({ x: 600, y: 500 }).click().perform();
  await eventually(async () => assert.equal(await activeId(), '', 'focus is on the page body'));
}

test('the start screen shows the header with the author tab active', async () => {
  const bar = await driver.findElement(By.id('header-tab-bar'));
  assert.match(await bar.getText(), /Nerolith Bài Học/);
  assert.equal(await driver.findElement(By.id('tab-author')).getText(), 'Tác giả');
  assert.equal(await driver.findElement(By.id('tab-learner')).getText(), 'Học viên');
  const authorStyle = await driver.findElement(By.id('tab-author')).getAttribute('style');
  assert.match(authorStyle, /background: rgb\(74, 144, 217\)|#4a90d9/);
  assert.equal(await scoreChips(), 0);
  assert.equal(await paletteOpen(), false);
  fs.mkdirSync(outDir, { recursive: true });
  fs.writeFileSync(path.join(outDir, 'start-screen.png'), Buffer.from(await driver.takeScreenshot(), 'base64'));
});

test('Ctrl+K after a click on blank space opens the palette with its input focused, twice', async () => {
  for (let round = 0; round < 2; round += 1) {
    await clickBlankSpace();
    await ctrl('k');
    await eventually(async () => {
      assert.equal(await paletteOpen(), true, `round ${round}: palette open`);
      assert.equal(await activeId(), 'command-palette-input', `round ${round}: input focused`);
    });
    await driver.actions().sendKeys(Key.ESCAPE).perform();
    await eventually(async () => assert.equal(await paletteOpen(), false, `round ${round}: Escape closed it`));
  }
});

test('typing in the palette filters its rows and a row runs its command', async () => {
  await clickBlankSpace();
  await ctrl('k');
  await eventually(async () => assert.equal(await activeId(), 'command-palette-input'));
  await driver.actions().sendKeys('học viên').perform();
  const rowTexts = async () =>
    Promise.all((await driver.findElements(By.css('#command-palette-panel button'))).map((r) => r.getText()));
  await eventually(async () => assert.deepEqual(await rowTexts(), ['Chuyển sang chế độ Học viên']));
  await driver.findElement(By.css('#command-palette-panel button')).click();
  await eventually(async () => {
    assert.equal(await paletteOpen(), false);
    assert.equal(await driver.findElement(By.id('score-chip')).getText(), '— / —');
  });
  await ctrl('e');
  await eventually(async () => assert.equal(await scoreChips(), 0, 'Ctrl+E is back in the author mode'));
});

test('navigation away from the page is refused', async () => {
  await driver.executeScript("location.href = 'https://example.com/'");
  await driver.executeScript("window.open('https://example.com/', '_blank')");
  // A refused navigation leaves no trace to wait for: give it time to happen
  // if it were allowed, then check the page is still ours.
  await new Promise((r) => setTimeout(r, 1000));
  assert.equal((await driver.getAllWindowHandles()).length, 1);
  assert.equal(await driver.getCurrentUrl(), 'about:blank');
  assert.equal((await driver.findElements(By.id('header-tab-bar'))).length, 1, 'the app page is still there');
  assert.equal(await driver.executeScript('return typeof window.tessaloom_bridge'), 'object', 'the same document');
});

test('the content security policy stops scripts other than the bridge', async () => {
  const ran = await driver.executeScript(`
    const s = document.createElement('script');
    s.textContent = 'window.__injected = 1';
    document.body.appendChild(s);
    s.remove();
    return window.__injected === 1;`);
  assert.equal(ran, false);
  assert.equal(await driver.executeScript("return document.querySelectorAll('script').length"), 0);
});
