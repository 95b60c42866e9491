// When the page's web process dies, the window loads the page again and
// shows what it showed before, in the same mode.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { By } from 'selenium-webdriver';
import { sessionForFile, eventually, programOf, SESSION_MS } from '../lib/session.mjs';

let session;
let driver;

// WebKit ends the WebDriver session when the web process dies: the test
// drives the program through a driver it can connect again.
sessionForFile({ attach: true, waitFor: 'header-tab-bar' }, (s) => {
  session = s;
  driver = s.driver;
});

// The program's web processes (the network process is a child too).
function webProcesses(parent) {
  const found = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const comm = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      if (Number(fields[1]) === parent && comm.startsWith('WebKitWebProces') && fields[0] !== 'Z') found.push(Number(entry));
    } catch {
      // The process went away while we looked.
    }
  }
  return found;
}

test('a killed web process brings the page back in the same mode', { timeout: 2 * SESSION_MS }, async () => {
  await driver.findElement(By.id('tab-learner')).click();
  await eventually(async () => assert.equal(await driver.findElement(By.id('score-chip')).getText(), '— / —'));
  const before = webProcesses(programOf(session));
  assert.equal(before.length, 1, 'one web process');
  process.kill(before[0], 'SIGKILL');
  await eventually(async () => {
    const now = webProcesses(programOf(session));
    assert.equal(now.length, 1, 'a new web process');
    assert.notEqual(now[0], before[0]);
  }, SESSION_MS);
  driver = await session.reattach();
  await eventually(async () => {
    assert.equal(await driver.findElement(By.id('score-chip')).getText(), '— / —', 'still in learner mode');
    assert.match(await driver.findElement(By.id('header-tab-bar')).getText(), /Nerolith Bài Học/);
  }, SESSION_MS);
  // The new page answers: back to the author mode with a click.
  await driver.findElement(By.id('tab-author')).click();
  await eventually(async () => assert.equal((await driver.findElements(By.id('score-chip'))).length, 0));
});
