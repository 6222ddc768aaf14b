// Reads a Vocabrix Anki package as a third program does (anki-reader), prints what a learner
// would get, checks every referenced recording decodes as MP3 (mpg123 -t), and compares the
// package's structure with a deck of the same words made by anki-apkg-export.
//
//   node check.mjs PACKAGE.apkg [WORD1 WORD2 WORD3]
import { readAnkiPackage } from 'anki-reader';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const AnkiExport = require('anki-apkg-export').default;
// anki-apkg-export's own sql.js (the synchronous API it was written for).
const SQL = require('sql.js');
const JSZip = require('jszip');

const [packagePath, ...wanted] = process.argv.slice(2);
if (!packagePath) {
  console.error('usage: node check.mjs PACKAGE.apkg [WORD1 WORD2 WORD3]');
  process.exit(2);
}
let failures = 0;
const fail = (text) => { console.log('FAIL ' + text); ++failures; };

const bytes = fs.readFileSync(packagePath);
const { collection, media } = await readAnkiPackage(new Blob([bytes]));
const db = collection.getRawCollection();
const rows = (sql, params = []) => {
  const statement = db.prepare(sql);
  statement.bind(params);
  const out = [];
  while (statement.step()) out.push(statement.getAsObject());
  statement.free();
  return out;
};

// Notes and decks.
const decks = Object.values(collection.getDecks()).map((d) => d.getName());
console.log(`decks: ${decks.join(', ')}`);
console.log(`notes: ${rows('SELECT count(*) AS n FROM notes')[0].n}, cards: ${rows('SELECT count(*) AS n FROM cards')[0].n}`);
const model = Object.values(collection.getModels())[0];
const fieldNames = (model.flds ?? model.getRawModel?.().flds ?? []).map((f) => f.name);

// Three known words (the first three notes unless named).
const words = wanted.length ? wanted : rows('SELECT sfld FROM notes ORDER BY id LIMIT 3').map((r) => r.sfld);
for (const word of words) {
  const note = rows('SELECT flds, tags FROM notes WHERE sfld = ?', [word])[0];
  if (!note) { fail(`no note for ${word}`); continue; }
  console.log(`\n${word}  tags:[${note.tags.trim()}]`);
  note.flds.split('\x1f').forEach((value, i) => console.log(`  ${fieldNames[i] ?? i}: ${value}`));
}

// Media: the map, each referenced sound present and decoding as MP3.
const mediaMap = JSON.parse(new TextDecoder().decode(await (await import('jszip')).default.loadAsync(bytes).then((z) => z.file('media').async('uint8array'))));
const nameToNumber = Object.fromEntries(Object.entries(mediaMap).map(([k, v]) => [v, k]));
console.log(`\nmedia: ${Object.keys(mediaMap).length} in the map, ${Object.keys(media).length} files read by anki-reader`);
const referenced = rows('SELECT flds FROM notes').flatMap((r) => [...r.flds.matchAll(/\[sound:([^\]]+)\]/g)].map((m) => m[1]));
const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'anki-check-'));
const files = [];
for (const name of referenced) {
  const number = nameToNumber[name];
  const blob = media[name] ?? media[number];
  if (number === undefined || !blob) { fail(`sound ${name} missing`); continue; }
  const file = path.join(temp, `${number}.mp3`);
  fs.writeFileSync(file, Buffer.from(await blob.arrayBuffer()));
  files.push(file);
}
let decoded = 0;
for (let i = 0; i < files.length; i += 400) {
  const batch = files.slice(i, i + 400);
  try {
    execFileSync('mpg123', ['-t', '-q', ...batch], { stdio: 'ignore' });
    decoded += batch.length;
  } catch {
    for (const file of batch) {
      try { execFileSync('mpg123', ['-t', '-q', file], { stdio: 'ignore' }); ++decoded; } catch { fail(`${file} does not decode`); }
    }
  }
}
fs.rmSync(temp, { recursive: true });
console.log(`sounds referenced: ${referenced.length}, present and decoding as MP3 (mpg123 -t): ${decoded}`);

// Tags.
const tags = {};
for (const r of rows('SELECT tags FROM notes')) for (const t of r.tags.trim().split(/\s+/).filter(Boolean)) tags[t] = (tags[t] ?? 0) + 1;
console.log(`tags: ${JSON.stringify(tags)}`);

// Scheduled cards and their due dates.
const crt = rows('SELECT crt FROM col')[0].crt;
const day = (s) => new Date(s * 1000).toISOString().replace('.000Z', 'Z');
console.log(`\nscheduled cards (collection day 0 starts ${day(crt)}):`);
for (const c of rows(`SELECT sfld, ord, type, queue, due, ivl, reps, lapses, "left", cards.data AS data
                      FROM cards JOIN notes ON notes.id = nid WHERE queue != 0 ORDER BY due`)) {
  const when = c.queue === 2 ? day(crt + c.due * 86400).slice(0, 10) + ` (day ${c.due})` : day(c.due);
  console.log(`  ${c.sfld} [card ${c.ord}] type ${c.type} queue ${c.queue} due ${when} ivl ${c.ivl} reps ${c.reps} lapses ${c.lapses} left ${c.left} ${c.data}`);
}
console.log(`revlog rows: ${rows('SELECT count(*) AS n FROM revlog')[0].n}`);

// The same words as an anki-apkg-export deck, and the two structures side by side.
const reference = new AnkiExport('reference');
for (const word of words) reference.addCard(word, 'back', { tags: ['hard'] });
const zip = await JSZip.loadAsync(await reference.save());
const theirs = new SQL.Database(await zip.file('collection.anki2').async('uint8array'));
const columns = (database, table) => {
  const result = database.exec(`PRAGMA table_info(${table})`);
  return result.length ? result[0].values.map((v) => v[1]) : [];
};
const tablesOf = (database) => database.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")[0].values.map((v) => v[0]);
const keysOf = (value, prefix = '') => {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return [];
  return Object.entries(value).flatMap(([k, v]) => [prefix + k, ...keysOf(v, prefix + k + '.')]);
};
// Ids differ between collections: compare the keys of each model, deck and option group.
const entryKeys = (json) => new Set(Object.values(JSON.parse(json)).flatMap((v) => keysOf(v)));
const colJson = (database) => database.exec('SELECT models, decks, dconf FROM col')[0].values[0];
console.log('\nstructure against anki-apkg-export:');
const ourTables = tablesOf(db);
const theirTables = tablesOf(theirs);
const diff = (a, b) => [...a].filter((x) => !new Set(b).has(x));
console.log(`  tables: ours ${ourTables.join(',')}; only ours [${diff(ourTables, theirTables)}], only theirs [${diff(theirTables, ourTables)}]`);
for (const table of theirTables.filter((t) => ourTables.includes(t))) {
  const a = columns(db, table);
  const b = columns(theirs, table);
  const same = a.join(',') === b.join(',');
  console.log(`  ${table}: ${same ? 'same columns in the same order' : `ours ${a} / theirs ${b}`}`);
  if (!same) fail(`${table} columns differ`);
}
const ours = colJson(db);
const their = colJson(theirs);
['models', 'decks', 'dconf'].forEach((name, i) => {
  const a = entryKeys(ours[i]);
  const b = entryKeys(their[i]);
  const onlyOurs = [...a].filter((k) => !b.has(k)).sort();
  const onlyTheirs = [...b].filter((k) => !a.has(k)).sort();
  console.log(`  col.${name}: ${a.size} keys; only ours [${onlyOurs.join(', ')}]; only theirs [${onlyTheirs.join(', ')}]`);
});
console.log(failures ? `\n${failures} problem(s)` : '\nno problems');
process.exit(failures ? 1 : 0);
