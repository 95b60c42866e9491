// An Xvfb of its own for the hand-run window benchmarks: it picks a free
// display and writes its number to us once it accepts clients.
import { spawn } from 'node:child_process';

export function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x900x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    let number = '';
    const timer = setTimeout(() => reject(new Error('Xvfb did not start')), 30000);
    xvfb.stdio[3].on('data', (chunk) => {
      number += chunk.toString();
      if (number.includes('\n')) {
        clearTimeout(timer);
        resolve({ xvfb, display: `:${number.trim()}` });
      }
    });
  });
}
