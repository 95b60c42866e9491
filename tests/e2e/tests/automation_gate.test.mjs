import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSession, SESSION_MS } from '../lib/session.mjs';

test('without our automation variable the program cannot be driven', { timeout: 2 * SESSION_MS }, async () => {
  await assert.rejects(startSession({ automation: false }), { name: 'SessionNotCreatedError' });
});
