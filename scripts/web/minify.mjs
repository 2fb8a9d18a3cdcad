// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// node minify.mjs NODE_MODULES FILE...: the site's page, scripts and manifest made small in
// place, as a browser needs them (the sources keep their comments and layout): each script and
// style sheet minified by esbuild, the page's HTML comments dropped but the licence's, the
// manifest's JSON without spaces. node minify.mjs NODE_MODULES --inflate OUT: the page's gzip
// unpacker (app/web/inflate.js) bundled with fflate into OUT.
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const [modules, ...rest] = process.argv.slice(2);
const esbuild = createRequire(path.join(modules, "/"))("esbuild");
// What the page's feature check lets through (esbuild only lowers, never raises, a script's
// syntax)...
const target = "es2020";
// REUSE-IgnoreStart (the header put back at the top of each minified script)
const licence = "// SPDX-License-Identifier: GPL-3.0-or-later\n";
// REUSE-IgnoreEnd

// ...but a script written for any browser (the check itself) stays readable by any browser.
const minify = (code) => {
  try {
    return esbuild.transformSync(code, { minify: true, target: "es5" }).code;
  } catch (error) {
    return esbuild.transformSync(code, { minify: true, target }).code;
  }
};

if (rest[0] === "--inflate") {
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
  esbuild.buildSync({
    entryPoints: [path.join(root, "app/web/inflate.js")], bundle: true, minify: true, target,
    format: "iife", outfile: rest[1], nodePaths: [modules], legalComments: "none",
    banner: { js: licence + "// fflate 0.8.4 (MIT): Copyright (c) 2023 Arjun Barrett\n" },
  });
} else {
  for (const file of rest) {
    const text = readFileSync(file, "utf8");
    if (file.endsWith(".html")) {
      writeFileSync(file, text
        .replace(/[ \t]*<!--(?:(?!SPDX)[\s\S])*?-->\n?/g, "")
        .replace(/(<script>)([\s\S]*?)(<\/script>)/g, (all, open, code, close) =>
          open + minify(code).trimEnd() + close)
        .replace(/(<style>)([\s\S]*?)(<\/style>)/g, (all, open, code, close) => open +
          esbuild.transformSync(code, { loader: "css", minify: true }).code.trimEnd() + close));
    } else if (file.endsWith(".webmanifest")) {
      writeFileSync(file, JSON.stringify(JSON.parse(text)));
    } else {
      writeFileSync(file, licence + minify(text));
    }
  }
}
