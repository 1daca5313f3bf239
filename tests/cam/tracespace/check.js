// SPDX-License-Identifier: GPL-3.0-or-later
// Reads Gerber files with the tracespace parser and plotter. Every warning
// but those about %LN and the X2 attributes, every error, a file without its end (M02) and a
// file that plots nothing is reported on stderr; the exit code is 1 when
// anything was reported. On stdout one JSON line per file tells what was
// plotted: {"file", "pads", "strokes", "fills", "box": [x0, y0, x1, y1], "units"}.
const fs = require('fs');
const gerberParser = require('gerber-parser');
const gerberPlotter = require('gerber-plotter');

function check(path) {
  return new Promise((resolve) => {
    const problems = [];
    const plotted = { file: path, pads: 0, strokes: 0, fills: 0, box: null, units: null };
    let ended = false;
    let finished = false;
    const finish = () => {
      if (finished) return;
      finished = true;
      if (!ended) problems.push(`${path}: the file has no end (M02)`);
      if (plotted.pads + plotted.strokes + plotted.fills === 0) problems.push(`${path}: nothing plotted`);
      resolve({ problems, plotted });
    };
    const parser = gerberParser();
    const plotter = gerberPlotter({ optimizePaths: false });
    const note = (kind) => (w) => {
      const msg = `${path}: ${kind}: ${w.message}${w.line !== undefined ? ' (line ' + w.line + ')' : ''}`;
      // %LN is old, the X2 attributes (%TF, %TA, %TD) are newer than the reader.
      if (!/%LN|LN\b|layer name|block "%T[FAD]/i.test(w.message)) problems.push(msg);
    };
    const fail = (kind) => (e) => {
      problems.push(`${path}: ${kind}: ${e.message}`);
      finish();  // a stream that failed never ends
    };
    parser.on('warning', note('parser warning'));
    plotter.on('warning', note('plotter warning'));
    parser.on('error', fail('parser error'));
    plotter.on('error', fail('plotter error'));
    parser.on('data', (d) => { if (d.type === 'done') ended = true; });
    plotter.on('data', (d) => {
      if (d.type === 'pad') plotted.pads++;
      else if (d.type === 'stroke') plotted.strokes++;
      else if (d.type === 'fill') plotted.fills++;
      else if (d.type === 'size') { plotted.box = d.box; plotted.units = d.units; }
    });
    plotter.on('end', finish);
    const input = fs.createReadStream(path);
    input.on('error', fail('read error'));
    input.pipe(parser).pipe(plotter);
  });
}

(async () => {
  let failed = process.argv.length <= 2;
  if (failed) console.error('usage: node check.js FILE...');
  for (const path of process.argv.slice(2)) {
    const { problems, plotted } = await check(path);
    for (const p of problems) console.error(p);
    if (problems.length) failed = true;
    console.log(JSON.stringify(plotted));
  }
  process.exit(failed ? 1 : 0);
})();
