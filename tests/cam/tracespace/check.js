// Reads Gerber files with the tracespace parser and plotter and reports
// every warning and error; exits 1 when anything but a %LN warning shows.
const fs = require('fs');
const gerberParser = require('gerber-parser');
const gerberPlotter = require('gerber-plotter');

function check(path) {
  return new Promise((resolve) => {
    const problems = [];
    let shapes = 0;
    const parser = gerberParser();
    const plotter = gerberPlotter({ optimizePaths: false });
    const note = (kind) => (w) => {
      const msg = `${path}: ${kind}: ${w.message}${w.line !== undefined ? ' (line ' + w.line + ')' : ''}`;
      if (!/%LN|LN\b|layer name/i.test(w.message)) problems.push(msg);
    };
    parser.on('warning', note('parser warning'));
    plotter.on('warning', note('plotter warning'));
    parser.on('error', (e) => problems.push(`${path}: parser error: ${e.message}`));
    plotter.on('error', (e) => problems.push(`${path}: plotter error: ${e.message}`));
    plotter.on('data', () => { shapes++; });
    plotter.on('end', () => resolve({ problems, shapes }));
    fs.createReadStream(path).pipe(parser).pipe(plotter);
  });
}

(async () => {
  let failed = false;
  for (const path of process.argv.slice(2)) {
    const { problems, shapes } = await check(path);
    for (const p of problems) console.log(p);
    if (problems.length) failed = true;
    console.log(`${path}: ${shapes} objects`);
  }
  process.exit(failed ? 1 : 0);
})();
