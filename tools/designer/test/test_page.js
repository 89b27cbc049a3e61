// The entry of the page the tests drive: the designer as it ships, with its hooks on
// `window.designer`.
import { running } from '../designer.js';
import { testHooks } from './test_hooks.js';

window.designer = running.then(testHooks);
