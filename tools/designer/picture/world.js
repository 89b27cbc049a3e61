// The world the preview host shows, drawn as its software preview draws it: sky, sun disc,
// ground and two buildings, through pre-transformed vertices, and the ray test that lets the
// buildings hide the sun.
// Mirrors tools/lib/preview_world/preview_scene.cpp; the page's test holds the picture to preview's and the
// module's calls to native hostsim's.
// direct3d.js is written by the build from the C++ headers that declare the numbers.
import { RS, BLEND } from '../direct3d.js';

const f = Math.fround;
const kOpaque = 0xff;
const kNoTexture = -1;
const kEyeHeight = 2;
const kProjectionScale = 1.2;
const kSunDistance = 10000;
// The still camera of the preview's sweep: looking slightly up.
const kSweepPose = { pitch: f(-0.12), yaw: 0, roll: 0 };

// A tower right of centre and a low hall on the left.
const kOccluders = [
  { min: [25, 0, 300], max: [85, 125, 330] },
  { min: [-230, 0, 260], max: [-120, 34, 300] },
];

const rgb = (r, g, b) => ((r << 16) | (g << 8) | b) >>> 0;

function previewCamera(width, height, pose = kSweepPose) {
  return {
    position: [0, kEyeHeight, 0],
    pitch: pose.pitch,
    yaw: pose.yaw,
    roll: pose.roll,
    viewportLeft: 0,
    viewportTop: 0,
    viewportRight: width,
    viewportBottom: height,
    projectionScale: f(kProjectionScale),
  };
}

// World to screen: yaw about y, then pitch about x, then roll about the view axis; screen y down.
function project(camera, d) {
  const cP = Math.cos(camera.pitch),
    sP = Math.sin(camera.pitch);
  const cY = Math.cos(camera.yaw),
    sY = Math.sin(camera.yaw);
  const cR = Math.cos(camera.roll),
    sR = Math.sin(camera.roll);
  const x1 = cY * d[0] - sY * d[2],
    z1 = sY * d[0] + cY * d[2];
  const y2 = cP * d[1] + sP * z1,
    depth = cP * z1 - sP * d[1];
  const viewX = cR * x1 + sR * y2,
    viewY = cR * y2 - sR * x1;
  const width = camera.viewportRight - camera.viewportLeft;
  const height = camera.viewportBottom - camera.viewportTop;
  const focal = camera.projectionScale * width * 0.5;
  return { x: f((viewX / depth) * focal + width / 2), y: f(height / 2 - (viewY / depth) * focal), depth: f(depth) };
}

function projectWorld(camera, p) {
  return project(camera, [f(p[0] - camera.position[0]), f(p[1] - camera.position[1]), f(p[2] - camera.position[2])]);
}

function vertex(x, y, z, colour, fog, alpha = kOpaque) {
  return {
    x: f(x),
    y: f(y),
    z: f(z),
    rhw: 1,
    diffuse: ((alpha << 24) | colour) >>> 0,
    specular: (fog << 24) >>> 0,
    u: 0,
    v: 0,
  };
}

// Two triangles, each wound clockwise on the screen whatever the order of the corners.
function quad(r, a, b, c, d) {
  const turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  r.DrawTriangle([a, turn >= 0 ? b : d, c], kNoTexture);
  r.DrawTriangle([a, c, turn >= 0 ? d : b], kNoTexture);
}

function drawBox(r, camera, box) {
  const corners = [];
  for (let i = 0; i < 8; i++) {
    const p = [i & 1 ? box.max[0] : box.min[0], i & 2 ? box.max[1] : box.min[1], i & 4 ? box.max[2] : box.min[2]];
    corners.push(projectWorld(camera, p));
    if (corners[i].depth <= 1) return; // the host keeps its buildings in front of the camera
  }
  const faces = [
    [0, 1, 3, 2],
    [4, 5, 7, 6],
    [0, 1, 5, 4],
    [2, 3, 7, 6],
    [0, 2, 6, 4],
    [1, 3, 7, 5],
  ];
  const shades = [70, 55, 40, 90, 62, 62];
  faces.forEach((face, k) => {
    const s = shades[k];
    const v = face.map((index) => {
      const p = corners[index];
      return vertex(p.x, p.y, f(0.5 + f(f(0.45 * p.depth) / f(p.depth + 100))), rgb(s, s, s + 12), 215);
    });
    quad(r, v[0], v[1], v[2], v[3]);
  });
}

function drawSunDisc(r, camera, sun) {
  const centre = projectWorld(camera, sun);
  if (!(centre.depth > 0) || !Number.isFinite(centre.x) || !Number.isFinite(centre.y)) return;
  const radius = f(0.022 * (camera.viewportRight - camera.viewportLeft));
  const segments = 32;
  const middle = vertex(centre.x, centre.y, 0.999, rgb(255, 253, 240), 255);
  for (let i = 0; i < segments; i++) {
    const a0 = f(f(6.2831853 * i) / segments),
      a1 = f(f(6.2831853 * (i + 1)) / segments);
    const rim = (a) =>
      vertex(centre.x + radius * Math.cos(a), centre.y + radius * Math.sin(a), 0.999, rgb(255, 236, 190), 255);
    r.DrawTriangle([middle, rim(a0), rim(a1)], kNoTexture);
  }
}

// The sun's world position for a direction: azimuth toward +x from +z, elevation up.
function sunPosition(direction) {
  const cosE = f(Math.cos(direction.elevation));
  return [
    f(f(kSunDistance * cosE) * f(Math.sin(direction.azimuth))),
    f(kSunDistance * f(Math.sin(direction.elevation))),
    f(f(kSunDistance * cosE) * f(Math.cos(direction.azimuth))),
  ];
}

// The direction whose point at infinity the camera shows at screen point (x, y).
function directionAtScreen(camera, x, y) {
  const width = camera.viewportRight - camera.viewportLeft;
  const height = camera.viewportBottom - camera.viewportTop;
  const focal = camera.projectionScale * width * 0.5;
  const viewX = (x - width / 2) / focal,
    viewY = (height / 2 - y) / focal,
    depth = 1;
  const cR = Math.cos(camera.roll),
    sR = Math.sin(camera.roll);
  const x1 = cR * viewX - sR * viewY,
    y2 = sR * viewX + cR * viewY;
  const cP = Math.cos(camera.pitch),
    sP = Math.sin(camera.pitch);
  const dy = cP * y2 - sP * depth,
    z1 = sP * y2 + cP * depth;
  const cY = Math.cos(camera.yaw),
    sY = Math.sin(camera.yaw);
  const dx = cY * x1 + sY * z1,
    dz = -sY * x1 + cY * z1;
  return { azimuth: f(Math.atan2(dx, dz)), elevation: f(Math.atan2(dy, Math.sqrt(dx * dx + dz * dz))) };
}

// The fraction of the ray travelled before the first building it meets; 2 when it meets none.
function occlusionRatio(from, to) {
  let nearest = 2;
  for (const box of kOccluders) {
    let enter = 0,
      leave = 1,
      hit = true;
    for (let axis = 0; axis < 3 && hit; axis++) {
      const d = f(to[axis] - from[axis]);
      if (Math.abs(d) < f(1e-12)) {
        hit = from[axis] >= box.min[axis] && from[axis] <= box.max[axis];
        continue;
      }
      let t0 = f(f(box.min[axis] - from[axis]) / d),
        t1 = f(f(box.max[axis] - from[axis]) / d);
      if (t0 > t1) [t0, t1] = [t1, t0];
      enter = Math.max(enter, t0);
      leave = Math.min(leave, t1);
      hit = enter <= leave;
    }
    if (hit) nearest = Math.min(nearest, enter);
  }
  return nearest;
}

// The states the host sets at the start of each frame: opaque world, translucent caption.
function setHostStates(r) {
  r.SetRenderState(RS.ZENABLE, 1);
  r.SetRenderState(RS.ZWRITEENABLE, 1);
  r.SetRenderState(RS.ALPHABLENDENABLE, 1);
  r.SetRenderState(RS.SRCBLEND, BLEND.SRCALPHA);
  r.SetRenderState(RS.DESTBLEND, BLEND.INVSRCALPHA);
  r.SetRenderState(RS.FOGENABLE, 1);
  r.SetRenderState(RS.FOGCOLOR, rgb(196, 206, 214));
}

function drawWorld(r, camera, sun) {
  const width = camera.viewportRight - camera.viewportLeft;
  const height = camera.viewportBottom - camera.viewportTop;
  const ahead = [Math.sin(camera.yaw), 0, Math.cos(camera.yaw)];
  const horizon = Math.min(Math.max(project(camera, ahead).y, 0), height);
  const sky = [rgb(38, 78, 158), rgb(168, 198, 228)];
  quad(
    r,
    vertex(0, 0, 0.9995, sky[0], 255),
    vertex(width, 0, 0.9995, sky[0], 255),
    vertex(width, horizon, 0.9995, sky[1], 255),
    vertex(0, horizon, 0.9995, sky[1], 255),
  );
  drawSunDisc(r, camera, sun);
  const ground = [rgb(92, 108, 76), rgb(46, 64, 38)];
  quad(
    r,
    vertex(0, horizon, 0.99, ground[0], 90),
    vertex(width, horizon, 0.99, ground[0], 90),
    vertex(width, height, 0.99, ground[1], 255),
    vertex(0, height, 0.99, ground[1], 255),
  );
  for (const box of kOccluders) drawBox(r, camera, box);
}

export { previewCamera, sunPosition, directionAtScreen, occlusionRatio, setHostStates, drawWorld, projectWorld };
