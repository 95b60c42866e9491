// The page side of the bridge, fed raw edit lists through its apply function
// (as the program's calls do): what it must refuse it refuses, and every
// edit it cannot apply is reported on the program's standard error, by its
// kind, its nodes and its names, never by a value or a text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sessionForFile, eventually } from '../lib/session.mjs';

let session;
let driver;

sessionForFile({ fixture: true, waitFor: 'fixture' }, (s) => {
  session = s;
  driver = s.driver;
});

// Far above the ids the program hands out.
let nextId = 900_000_000;
const newId = () => (nextId += 1);

const apply = (edits) =>
  driver.executeScript('window.tessaloom_bridge.apply(arguments[0], Infinity)', JSON.stringify(edits));

// Waits for exactly these failure reports (regular expressions, in order),
// and returns them.
async function expectFailures(patterns) {
  const seen = [];
  await eventually(async () => {
    seen.push(...session.takeBridgeFailures());
    assert.equal(seen.length, patterns.length, seen.join('\n'));
  });
  patterns.forEach((pattern, i) => assert.match(seen[i], pattern));
  // Nothing more arrives after them.
  await driver.executeScript('return 1');
  assert.deepEqual(session.takeBridgeFailures(), []);
  return seen;
}

const count = (selector) => driver.executeScript('return document.body.querySelectorAll(arguments[0]).length', selector);

test('elements that could load or run anything are refused', async () => {
  for (const tag of ['script', 'iframe', 'frame', 'object', 'embed', 'base', 'meta', 'link', 'SCRIPT', 'IFrame']) {
    const id = newId();
    await apply([
      { op: 'create', id, tag },
      { op: 'insert', parent: 0, id, before: null },
    ]);
    await expectFailures([
      new RegExp(`tessaloom: bridge edit failed: refused element ${tag.toLowerCase()} in \\{"op":"create","id":${id}\\}$`),
      new RegExp(`unknown node ${id} in \\{"op":"insert","id":${id},"parent":0,"before":null\\}$`),
    ]);
    assert.equal(await count(tag.toLowerCase()), 0, tag);
  }
});

test('inline event handler attributes are refused', async () => {
  const id = newId();
  await apply([
    { op: 'create', id, tag: 'button' },
    { op: 'set_attr', id, name: 'id', value: 'bridge-probe' },
    { op: 'set_attr', id, name: 'onclick', value: 'window.__ran = 1' },
    { op: 'set_attr', id, name: 'ONMOUSEOVER', value: 'window.__ran = 2' },
    { op: 'set_attr', id, name: 'onfocus', value: 'window.__ran = 3' },
    { op: 'set_attr', id, name: 'title', value: 'onclick' },
    { op: 'insert', parent: 0, id, before: null },
  ]);
  await expectFailures([
    new RegExp(`refused attribute onclick in \\{"op":"set_attr","id":${id},"name":"onclick"\\}$`),
    /refused attribute ONMOUSEOVER/,
    /refused attribute onfocus/,
  ]);
  const names = await driver.executeScript(
    "return [...document.getElementById('bridge-probe').attributes].map((a) => a.name)",
  );
  assert.deepEqual(names, ['id', 'title']);
  await driver.executeScript("document.getElementById('bridge-probe').click()");
  assert.equal(await driver.executeScript('return window.__ran'), null);
  await apply([{ op: 'remove', id }]);
  assert.equal(await count('#bridge-probe'), 0);
});

test('a removed node and its whole subtree are forgotten', async () => {
  const outer = newId();
  const inner = newId();
  const words = newId();
  await apply([
    { op: 'create', id: outer, tag: 'div' },
    { op: 'create', id: inner, tag: 'span' },
    { op: 'text', id: words, text: 'gone-soon-q7' },
    { op: 'insert', parent: inner, id: words, before: null },
    { op: 'insert', parent: outer, id: inner, before: null },
    { op: 'insert', parent: 0, id: outer, before: null },
    { op: 'listen', id: inner, event: 'click', prevent_default: false, stop_propagation: false },
    { op: 'remove', id: outer },
  ]);
  await apply([
    { op: 'set_attr', id: outer, name: 'class', value: 'x' },
    { op: 'set_text', id: words, text: 'back-q7' },
    { op: 'insert', parent: 0, id: inner, before: null },
  ]);
  await expectFailures([
    new RegExp(`unknown node ${outer} in \\{"op":"set_attr","id":${outer},"name":"class"\\}$`),
    new RegExp(`unknown node ${words} in \\{"op":"set_text","id":${words}\\}$`),
    new RegExp(`unknown node ${inner} in \\{"op":"insert","id":${inner},"parent":0,"before":null\\}$`),
  ]);
  assert.equal(await driver.executeScript("return document.body.textContent.includes('gone-soon-q7') || document.body.textContent.includes('back-q7')"), false);
});

test('edits naming unknown nodes, and malformed lists, are reported', async () => {
  await apply([
    { op: 'set_attr', id: 123_456_789_012, name: 'class', value: 'x' },
    { op: 'insert', parent: 123_456_789_013, id: 0, before: null },
    { op: 'frobnicate', id: 1 },
  ]);
  await expectFailures([/unknown node 123456789012/, /unknown node 123456789013/, /unknown edit frobnicate/]);
  await driver.executeScript("window.tessaloom_bridge.apply('[{', Infinity)");
  await expectFailures([/^tessaloom: bridge edit failed: the edit list is not JSON$/]);
  // The page still works for the program afterwards.
  await driver.executeScript("document.getElementById('fixture-clear').click()");
  assert.equal(await count('#fixture'), 1);
});

test('a failure report carries no value, text or list text, and still names the node', async () => {
  const KEY = 'sk-live-Q9w8E7r6T5y4';
  const id = newId();
  await apply([
    { op: 'set_prop', id, name: 'value', value: KEY },
    { op: 'set_text', id, text: KEY },
  ]);
  const edit = JSON.stringify({ op: 'set_prop', id, name: 'value', value: KEY });
  for (const list of [`[${edit}`, `[${edit.replace(`"${KEY}"`, KEY)}]`]) {
    await driver.executeScript('window.tessaloom_bridge.apply(arguments[0], Infinity)', list);
  }
  await apply({ value: KEY });
  const reports = await expectFailures([
    new RegExp(`unknown node ${id} in \\{"op":"set_prop","id":${id},"name":"value"\\}$`),
    new RegExp(`unknown node ${id} in \\{"op":"set_text","id":${id}\\}$`),
    /the edit list is not JSON$/,
    /the edit list is not JSON$/,
    /the edit list is not an array$/,
  ]);
  for (const report of reports) assert.equal(report.includes('Q9w8E7r6T5y4'), false, report);
});

test("a node id that is live, or the page's root, is never created again", async () => {
  const id = newId();
  await apply([
    { op: 'create', id, tag: 'div' },
    { op: 'set_attr', id, name: 'id', value: 'bridge-live' },
    { op: 'insert', parent: 0, id, before: null },
    { op: 'create', id, tag: 'span' },
    { op: 'create', id: 0, tag: 'div' },
  ]);
  await expectFailures([
    new RegExp(`node ${id} exists in \\{"op":"create","id":${id}\\}$`),
    /node 0 exists in \{"op":"create","id":0\}$/,
  ]);
  // The program still reaches the node on screen, and the page's root.
  const probe = newId();
  await apply([
    { op: 'set_attr', id, name: 'class', value: 'still-reached' },
    { op: 'create', id: probe, tag: 'p' },
    { op: 'set_attr', id: probe, name: 'id', value: 'bridge-root-probe' },
    { op: 'insert', parent: 0, id: probe, before: null },
  ]);
  assert.equal(await count('div#bridge-live.still-reached'), 1);
  assert.equal(await driver.executeScript("return document.getElementById('bridge-root-probe').parentNode === document.body"), true);
  await apply([{ op: 'remove', id }, { op: 'remove', id: probe }]);
  await expectFailures([]);
});

test('a second listen for the same node and event takes the new flags', async () => {
  const outer = newId();
  const button = newId();
  await apply([
    { op: 'create', id: outer, tag: 'div' },
    { op: 'create', id: button, tag: 'button' },
    { op: 'set_attr', id: button, name: 'id', value: 'bridge-flags' },
    { op: 'set_attr', id: button, name: 'type', value: 'button' },
    { op: 'insert', parent: outer, id: button, before: null },
    { op: 'insert', parent: 0, id: outer, before: null },
  ]);
  // What a click did past the bridge's own listener: whether it reached the
  // button's parent, and whether its default was prevented.
  await driver.executeScript(`
    document.getElementById('bridge-flags').parentNode.addEventListener('click', () => { window.__bubbled = true; });`);
  const click = () =>
    driver.executeScript(`
      window.__bubbled = false;
      const click = new MouseEvent('click', { bubbles: true, cancelable: true });
      const kept = document.getElementById('bridge-flags').dispatchEvent(click);
      return { bubbled: window.__bubbled, prevented: !kept };`);
  for (const [stop, prevent] of [[true, false], [false, false], [false, true], [true, true], [false, false]]) {
    await apply([{ op: 'listen', id: button, event: 'click', prevent_default: prevent, stop_propagation: stop }]);
    assert.deepEqual(await click(), { bubbled: !stop, prevented: prevent }, JSON.stringify({ stop, prevent }));
  }
  await apply([{ op: 'remove', id: outer }]);
  await expectFailures([]);
});
