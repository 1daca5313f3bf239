// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a G-code file with gcode-toolpath and prints what the tool cuts:
// one line per cut, "CUT" followed by the x y pairs in mm while the tool is
// below the surface, "ARC" cx cy r for arcs cut below the surface. Exit 2
// when the file cannot be read.
'use strict';
const fs = require('fs');
const Toolpath = require('gcode-toolpath');

const file = process.argv[2];
let text;
try {
  text = fs.readFileSync(file, 'utf8');
} catch (e) {
  console.error(String(e));
  process.exit(2);
}

const out = [];
let stroke = null;
const fmt = (v) => Number(v).toFixed(4);
const end = () => {
  if (stroke) out.push('CUT ' + stroke.join(' '));
  stroke = null;
};
const toolpath = new Toolpath({
  position: { x: 0, y: 0, z: 0 },
  addLine: (modal, v1, v2) => {
    const down1 = v1.z < 0, down2 = v2.z < 0;
    if (!down2) return end();
    if (!down1) {
      end();
      stroke = [fmt(v2.x) + ' ' + fmt(v2.y)];
      return;
    }
    if (v1.x !== v2.x || v1.y !== v2.y) stroke.push(fmt(v2.x) + ' ' + fmt(v2.y));
  },
  addArcCurve: (modal, v1, v2, v0) => {
    if (v1.z < 0 && v2.z < 0) {
      // The plunge into the start of the arc belongs to the arc.
      if (stroke && stroke.length === 1) stroke = null;
      end();
      const r = Math.hypot(v1.x - v0.x, v1.y - v0.y);
      out.push('ARC ' + fmt(v0.x) + ' ' + fmt(v0.y) + ' ' + fmt(r));
    }
  },
});
toolpath.loadFromString(text, (err) => {
  if (err) {
    console.error(String(err));
    process.exit(1);
  }
  end();
  process.stdout.write(out.join('\n') + '\n');
});
