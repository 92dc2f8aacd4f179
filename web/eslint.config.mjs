// The lint rules of the page's JavaScript and of its tests: ESLint's recommended set, with the globals
// each kind of file runs among. Run from the repository's root by tools/check-format.sh.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    // The page's scripts are classic scripts in one browser page: each keeps its names in a closure and
    // shares what the others need through window.
    files: ['web/*.js', 'web/page/*.js', 'web/storage/*.js'],
    ignores: ['web/sw.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
  },
  {
    // The page's own scripts stay readable by a browser too old for the game, so that page.js can tell its
    // player so instead of failing to parse: the language of 2015, and catch clauses that name the error.
    files: [
      'web/page.js',
      'web/page/*.js',
      'web/storage.js',
      'web/storage/*.js',
      'web/app-shell.js',
      'web/a11y.js',
    ],
    languageOptions: { ecmaVersion: 2015 },
    rules: { 'no-unused-vars': ['error', { caughtErrors: 'none' }] },
  },
  {
    // The program's runtime: page.js sets window.Module before the program's script runs, and the
    // program's script puts its file system (FS) in the page's global scope.
    files: ['web/page.js', 'web/page/*.js', 'web/loader.js'],
    languageOptions: { globals: { Module: 'writable', FS: 'readonly' } },
  },
  {
    // Set by app-shell.js, storage.js, a11y.js and the page's parts (web/page/), which the page loads
    // before page.js.
    files: ['web/page.js', 'web/page/*.js'],
    languageOptions: {
      globals: {
        GlimmoShell: 'readonly',
        GlimmoStorage: 'readonly',
        GlimmoPage: 'readonly',
        GlimmoA11y: 'readonly',
      },
    },
  },
  {
    // The game's key and host codes, which tools/web/package.py writes into the page (from the C++
    // headers, by tools/web/codes.py) before the page's own scripts.
    files: ['web/*.js', 'web/page/*.js'],
    ignores: ['web/sw.js', 'web/loader.js'],
    languageOptions: { globals: { GlimmoCodes: 'readonly' } },
  },
  {
    // The store's parts (web/storage/), which the page loads before storage.js, share one name.
    files: ['web/storage.js', 'web/storage/*.js'],
    languageOptions: { globals: { GlimmoStore: 'readonly' } },
  },
  {
    // tools/web/package.py writes the build's name and file lists above the worker's code.
    files: ['web/sw.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.serviceworker,
        BUILD_ID: 'readonly',
        BUILD_FILES: 'readonly',
        CORE_FILES: 'readonly',
      },
    },
  },
  {
    // The tests run in node and hand functions to the browser page to run there, so both sets apply.
    files: ['tests/web/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser } },
  },
];
