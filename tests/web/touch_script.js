// Input scripts as touches: the lines the browser test sends through the browser's input, and
// the same lines written back as a script the native headless program replays, so both play one
// list of down, move and up at the same game times.
'use strict';
const fs = require('fs');

const FRAME_MS = 1000 / 30;

// The script's down, move, up, tap and drag lines as down/move/up actions (a tap is a finger down
// and up one frame later; a drag a move every frame between its ends), shifted by `delay` ms.
// Other lines (screenshots, keys) are left out.
function touches(text, delay = 0) {
  const actions = [];
  for (const line of text.split('\n')) {
    const f = line.replace(/#.*/, '').trim().split(/\s+/);
    const t = Number(f[0]) + delay;
    if (['down', 'move', 'up'].includes(f[1]) && f.length >= 5) {
      actions.push({ t, kind: f[1], id: Number(f[2]), x: Number(f[3]), y: Number(f[4]) });
    } else if (f[1] === 'tap' && f.length >= 4) {
      const x = Number(f[2]), y = Number(f[3]);
      actions.push({ t, kind: 'down', id: 1, x, y }, { t: t + FRAME_MS, kind: 'up', id: 1, x, y });
    } else if (f[1] === 'drag' && f.length >= 8) {
      const [id, x1, y1, x2, y2, ms] = f.slice(2, 8).map(Number);
      const steps = Math.max(1, Math.ceil(ms / FRAME_MS));
      actions.push({ t, kind: 'down', id, x: x1, y: y1 });
      for (let i = 1; i <= steps; i++) {
        const k = i / steps;
        actions.push({ t: t + k * ms, kind: 'move', id, x: x1 + (x2 - x1) * k, y: y1 + (y2 - y1) * k });
      }
      actions.push({ t: t + ms + FRAME_MS, kind: 'up', id, x: x2, y: y2 });
    }
  }
  // Whole milliseconds and hundredths of a unit, as the native script holds them.
  const r = (v) => Math.round(v * 100) / 100;
  return actions.map((a) => ({ ...a, t: Math.round(a.t), x: r(a.x), y: r(a.y) })).sort((a, b) => a.t - b.t);
}

// Writes the actions as a native input script.
function writeScript(actions, file) {
  fs.writeFileSync(file, actions.map((a) => a.t + ' ' + a.kind + ' ' + a.id + ' ' + a.x + ' ' + a.y).join('\n') + '\n');
}

module.exports = { touches, writeScript };
