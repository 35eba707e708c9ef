// The traffic check's own test over a fixture of cases, each one exchange and what the check must say of it:
// the allowed ones together must pass (exit 0, no violation); all of them together must fail (exit 1) with, for
// each refused one, exactly one violation, for its own reason, and none for an allowed one.
//   node check-traffic-fixture.mjs --documents DIR cases.jsonl
// A case: {"case": name, "refused": regular expression of the reason (absent for an allowed one), "exchange": {...}}
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const checker = path.join(here, 'check-traffic.mjs');
const [flag, documents, casesFile] = process.argv.slice(2);
if (flag !== '--documents' || !documents || !casesFile) {
    console.error('usage: node check-traffic-fixture.mjs --documents DIR cases.jsonl');
    process.exit(2);
}
const cases = fs.readFileSync(casesFile, 'utf8').split('\n').filter((l) => l.trim() !== '').map((l) => JSON.parse(l));
const allowed = cases.filter((c) => c.refused === undefined);
const refused = cases.filter((c) => c.refused !== undefined);
if (allowed.length === 0 || refused.length === 0) {
    console.error('check-traffic-fixture: the fixture needs allowed and refused cases');
    process.exit(2);
}
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'check-traffic-'));
const failures = [];

function run(name, exchanges) {
    const file = path.join(scratch, `${name}.jsonl`);
    fs.writeFileSync(file, exchanges.map((e) => JSON.stringify(e)).join('\n') + '\n');
    const result = spawnSync(process.execPath, [checker, '--documents', documents, file], {encoding: 'utf8'});
    return {status: result.status, output: `${result.stdout}${result.stderr}`, prefix: `${name}.jsonl:`};
}

const passing = run('allowed', allowed.map((c) => c.exchange));
if (passing.status !== 0 || !passing.output.includes(`${allowed.length} exchange(s) checked`))
    failures.push(`the allowed cases: the check exited ${passing.status}, not 0:\n${passing.output}`);

const all = run('all', cases.map((c) => c.exchange));
if (all.status !== 1)
    failures.push(`all cases: the check exited ${all.status}, not 1`);
const lines = all.output.split('\n');
for (const [index, c] of cases.entries()) {
    const said = lines.filter((l) => l.startsWith(`${all.prefix}${index + 1}: `));
    if (c.refused === undefined) {
        if (said.length > 0)
            failures.push(`${c.case}: allowed, but refused: ${said.join(' | ')}`);
    } else if (said.length !== 1 || !new RegExp(c.refused).test(said[0])) {
        failures.push(`${c.case}: expected one violation matching /${c.refused}/, got: ${said.join(' | ') || 'none'}`);
    } else {
        console.log(`${c.case}: ${said[0].slice(all.prefix.length)}`);
    }
}
if (!all.output.includes(`${cases.length} exchange(s) checked`) || !all.output.includes(`, ${refused.length} violation(s)`))
    failures.push(`all cases: expected ${cases.length} exchanges and ${refused.length} violation(s)`);
fs.rmSync(scratch, {recursive: true, force: true});

for (const f of failures)
    console.log(`FAIL ${f}`);
if (failures.length > 0)
    console.log(all.output);
console.log(`check-traffic-fixture: ${cases.length} case(s), ${allowed.length} allowed, ${refused.length} refused, ` +
            `${failures.length} failure(s)`);
process.exit(failures.length > 0 ? 1 : 0);
