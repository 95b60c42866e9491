// The page side of the window: the only script the page runs. It applies the
// host's edit lists with DOM calls (never markup: texts stay texts) and sends
// page events back as JSON messages.
(() => {
  'use strict';

  const channel = window.webkit.messageHandlers.tessaloom;
  const send = (message) => channel.postMessage(JSON.stringify(message));
  // A separate channel, so page events keep their own plain format.
  const failures = window.webkit.messageHandlers.tessaloom_failure;
  // A report goes to the program's standard error, so it names what went
  // wrong and where (the edit's kind, its nodes, the attribute, property or
  // event name) and never a value or a text: a field's value may be the API key.
  const nodeKeys = ['id', 'parent', 'before'];
  const nameKeys = ['name', 'event'];
  function describeEdit(edit) {
    if (edit === null || typeof edit !== 'object' || Array.isArray(edit)) return 'an edit that is not an object';
    const shown = {};
    if (typeof edit.op === 'string') shown.op = edit.op;
    for (const key of nodeKeys) if (typeof edit[key] === 'number' || edit[key] === null) shown[key] = edit[key];
    for (const key of nameKeys) if (typeof edit[key] === 'string') shown[key] = edit[key];
    return JSON.stringify(shown);
  }
  const reportFailure = (error, edit) => failures.postMessage(`${error.message} in ${describeEdit(edit)}`);
  const reportListFailure = (what) => failures.postMessage(what);

  const container = document.body;
  const nodes = new Map([[0, container]]); // node id -> DOM node
  const ids = new WeakMap([[container, 0]]); // DOM node -> node id
  const listeners = new Map(); // node id -> Map(event type -> listener record)
  const keydownElements = new Set(); // elements with a keydown listener
  const delivered = new WeakSet(); // DOM events that reached one of our listeners
  // Event messages sent so far, and per field the number of the last message
  // that reported a typed value. The host passes with every edit list how
  // many event messages it had handled when it made the list; a value for a
  // field typed in after that is stale.
  let eventsSent = 0;
  const typedAt = new WeakMap();

  // Elements the host may never create, whatever it sends.
  const forbiddenTags = new Set(['script', 'iframe', 'frame', 'object', 'embed', 'base', 'meta', 'link']);

  const fieldTags = new Set(['INPUT', 'TEXTAREA', 'SELECT']);

  // Radios whose checked property the host has written. The page checks and
  // unchecks the radios of a group by itself; a change in a group that holds
  // one of them goes to the host even when none of its listeners hears it,
  // so the host's idea of what the group shows follows the page.
  const writtenRadios = new Set();
  const isRadio = (element) => element instanceof HTMLInputElement && element.type === 'radio';
  const sameGroup = (a, b) =>
    a === b || (a.name !== '' && a.name === b.name && a.form === b.form && a.getRootNode() === b.getRootNode());

  function eventMessage(id, event) {
    const target = event.target;
    const message = {
      id,
      target: ids.has(target) ? ids.get(target) : 0,
      type: event.type,
      ctrl: !!event.ctrlKey,
      shift: !!event.shiftKey,
      alt: !!event.altKey,
      meta: !!event.metaKey,
    };
    if (target && fieldTags.has(target.tagName)) {
      message.value = String(target.value);
      if (target.type === 'checkbox' || target.type === 'radio') message.checked = !!target.checked;
    }
    if (typeof event.key === 'string') message.key = event.key;
    // The click count: 0 when the page clicked by itself (arrow keys or Space
    // on a radio, a label passing its click on), so a handler can tell a
    // pointer's click from a keyboard's.
    if (event instanceof MouseEvent) message.detail = event.detail;
    return message;
  }

  // Called before the event's first message is sent: that message carries
  // the typed value to the host.
  function rememberTyped(event) {
    const target = event.target;
    if (!target || !fieldTags.has(target.tagName)) return;
    if (event.type !== 'input' && event.type !== 'change') return;
    typedAt.set(target, eventsSent + 1);
  }

  function makeListener(id, record) {
    return (event) => {
      // Flags act synchronously, before the host has seen anything.
      if (record.preventDefault) event.preventDefault();
      if (record.stopPropagation) event.stopPropagation();
      if (!delivered.has(event)) {
        delivered.add(event);
        rememberTyped(event);
      }
      eventsSent += 1;
      send(eventMessage(id, event));
    };
  }

  function listen(id, type, preventDefault, stopPropagation) {
    const element = nodes.get(id);
    if (!element) throw new Error(`listen: unknown node ${id}`);
    let byType = listeners.get(id);
    if (!byType) {
      byType = new Map();
      listeners.set(id, byType);
    }
    const existing = byType.get(type);
    if (existing) {
      existing.preventDefault = preventDefault;
      existing.stopPropagation = stopPropagation;
      return;
    }
    const record = { preventDefault, stopPropagation, fn: null };
    record.fn = makeListener(id, record);
    byType.set(type, record);
    element.addEventListener(type, record.fn);
    if (type === 'keydown') keydownElements.add(element);
  }

  function unlisten(id, type) {
    const byType = listeners.get(id);
    const record = byType && byType.get(type);
    if (!record) return;
    const element = nodes.get(id);
    if (element) {
      element.removeEventListener(type, record.fn);
      if (type === 'keydown') keydownElements.delete(element);
    }
    byType.delete(type);
  }

  function forget(node) {
    const id = ids.get(node);
    if (id !== undefined && id !== 0) {
      const byType = listeners.get(id);
      if (byType) {
        for (const [type, record] of byType) node.removeEventListener(type, record.fn);
        listeners.delete(id);
      }
      keydownElements.delete(node);
      writtenRadios.delete(node);
      nodes.delete(id);
      ids.delete(node);
    }
    for (const child of node.childNodes) forget(child);
  }

  // A field's value is written only when it differs from what the page shows.
  // A value the host made before it had seen the user's latest typing in the
  // field is stale (an echo of an earlier keystroke, or an answer to one) and
  // is dropped rather than undoing the newer text: the host gets that typing
  // next and sends a fresh value if its own still differs.
  function setValue(element, value, seen) {
    const typed = typedAt.get(element);
    if (typed !== undefined) {
      if (typed > seen) return;
      typedAt.delete(element);
    }
    if (element.value !== value) element.value = value;
  }

  function node(id) {
    const n = nodes.get(id);
    if (!n) throw new Error(`unknown node ${id}`);
    return n;
  }

  function fresh(id, domNode) {
    if (nodes.has(id)) throw new Error(`node ${id} exists`);
    nodes.set(id, domNode);
    ids.set(domNode, id);
  }

  function applyEdit(edit, toFocus, seen) {
    switch (edit.op) {
      case 'create': {
        const tag = String(edit.tag).toLowerCase();
        if (forbiddenTags.has(tag)) throw new Error(`refused element ${tag}`);
        fresh(edit.id, document.createElement(tag));
        break;
      }
      case 'text':
        fresh(edit.id, document.createTextNode(edit.text));
        break;
      case 'set_attr': {
        const name = String(edit.name);
        // Inline handlers would be script; the policy blocks them, and so do we.
        if (/^on/i.test(name)) throw new Error(`refused attribute ${name}`);
        // draggable is enumerated, not boolean: present-but-empty would mean
        // "auto", which leaves a div undraggable.
        const value = name === 'draggable' && edit.value === '' ? 'true' : edit.value;
        node(edit.id).setAttribute(name, value);
        break;
      }
      case 'remove_attr':
        node(edit.id).removeAttribute(edit.name);
        break;
      case 'set_prop': {
        const element = node(edit.id);
        if (edit.name === 'checked') {
          if (element.checked !== !!edit.value) element.checked = !!edit.value;
          if (isRadio(element)) writtenRadios.add(element);
        } else if (edit.name === 'value') {
          setValue(element, String(edit.value), seen);
        }
        break;
      }
      case 'set_text':
        node(edit.id).textContent = edit.text;
        break;
      case 'set_html': {
        // Only the constant style sheets arrive this way; a style element's
        // text is its sheet, so no markup is ever parsed.
        const element = node(edit.id);
        if (element.tagName !== 'STYLE') throw new Error('set_html on a non-style element');
        element.textContent = edit.html;
        break;
      }
      case 'insert':
      case 'move': {
        const before = edit.before === null || edit.before === undefined ? null : node(edit.before);
        node(edit.parent).insertBefore(node(edit.id), before);
        break;
      }
      case 'remove': {
        const n = node(edit.id);
        n.remove();
        forget(n);
        break;
      }
      case 'listen':
        listen(edit.id, String(edit.event), !!edit.prevent_default, !!edit.stop_propagation);
        break;
      case 'unlisten':
        unlisten(edit.id, String(edit.event));
        break;
      case 'focus':
        toFocus.push(node(edit.id));
        break;
      default:
        throw new Error(`unknown edit ${edit.op}`);
    }
  }

  let painted = false;

  // `seen`: how many of this page's event messages the host had handled when
  // it made the list.
  function apply(editsJson, seen) {
    let edits;
    try {
      edits = JSON.parse(editsJson);
    } catch {
      // The parser's message may quote the text it stopped at.
      reportListFailure('the edit list is not JSON');
      return;
    }
    if (!Array.isArray(edits)) {
      reportListFailure('the edit list is not an array');
      return;
    }
    const handled = Number.isFinite(seen) ? seen : Infinity;
    const toFocus = [];
    for (const edit of edits) {
      try {
        applyEdit(edit, toFocus, handled);
      } catch (error) {
        reportFailure(error, edit);
      }
    }
    for (const element of toFocus) if (element.isConnected) element.focus();
    if (!painted && edits.length > 0) {
      painted = true;
      requestAnimationFrame(() => requestAnimationFrame(() => send({ kind: 'painted' })));
    }
  }

  // Shortcuts must work when nothing inside the page has focus: a key press
  // that reached no keydown listener goes to the outermost element that has one.
  window.addEventListener('keydown', (event) => {
    if (delivered.has(event)) return;
    let outermost = null;
    for (const element of keydownElements) {
      if (!element.isConnected) continue;
      if (outermost === null || element.contains(outermost)) outermost = element;
    }
    if (outermost === null) return;
    const record = listeners.get(ids.get(outermost)).get('keydown');
    record.fn(event);
  });

  // After every listener of the page: a change none of ours heard.
  window.addEventListener('change', (event) => {
    const target = event.target;
    if (delivered.has(event) || !isRadio(target) || !ids.has(target)) return;
    let written = false;
    for (const radio of writtenRadios) written = written || sameGroup(radio, target);
    if (!written) return;
    eventsSent += 1;
    send(eventMessage(ids.get(target), event));
  });

  // WebKit starts a drag only when the drag carries data, and drops arrive
  // only then; every drag gets an empty text item unless it has one.
  window.addEventListener(
    'dragstart',
    (event) => {
      const data = event.dataTransfer;
      if (data && data.types.length === 0) data.setData('text/plain', '');
    },
    true,
  );

  Object.defineProperty(window, 'tessaloom_bridge', {
    value: Object.freeze({ apply }),
    writable: false,
    configurable: false,
  });

  if (document.currentScript) document.currentScript.remove();
  send({ kind: 'ready' });
})();
