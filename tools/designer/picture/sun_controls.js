// The pointer moves the sun while a button is held over the picture; with the picture focused,
// so do the arrow keys (Shift ten times as far).
import * as World from './world.js';
import { kLargeStep } from '../table/row_controls.js';

// An arrow key's step for the sun, in degrees, and the highest it climbs.
const kSunStepDegrees = 0.5;
const kHighestSun = 89;
const kArrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
const radians = (degrees) => (degrees * Math.PI) / 180;

// Listened for on the picture's place, so that a canvas made anew (a lost context) is heard.
export function listenForSun(view) {
  const place = view.canvas.parentElement;
  const sunAt = (event) => {
    const { canvas } = view;
    const box = canvas.getBoundingClientRect();
    const x = (event.clientX - box.left - canvas.clientLeft) * (canvas.width / canvas.clientWidth);
    const y = (event.clientY - box.top - canvas.clientTop) * (canvas.height / canvas.clientHeight);
    view.sun = World.directionAtScreen(view.camera, x, y);
  };
  place.addEventListener('pointerdown', (event) => {
    if (event.target !== view.canvas) return;
    view.canvas.focus();
    view.canvas.setPointerCapture(event.pointerId);
    sunAt(event);
  });
  place.addEventListener('pointermove', (event) => {
    if (event.target === view.canvas && view.canvas.hasPointerCapture(event.pointerId)) sunAt(event);
  });
  place.addEventListener('keydown', (event) => {
    if (event.target !== view.canvas) return;
    const move = kArrows[event.key];
    if (!move) return;
    event.preventDefault();
    const step = radians(kSunStepDegrees * (event.shiftKey ? kLargeStep : 1));
    const highest = radians(kHighestSun);
    const { azimuth, elevation } = view.sun;
    view.sun = {
      azimuth: Math.fround(azimuth + move[0] * step),
      elevation: Math.fround(Math.min(highest, Math.max(-highest, elevation + move[1] * step))),
    };
  });
}
