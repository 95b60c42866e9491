import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSession } from '../lib/session.mjs';

test('without our automation variable the program cannot be driven', async () => {
  await assert.rejects(startSession({ automation: false }), { name: 'SessionNotCreatedError' });
});
