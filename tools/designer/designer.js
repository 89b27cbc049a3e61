// The flare designer: the module's own frame drawn over the preview's world, its element table
// edited live, saved, opened and baked into the DLL.
(function () {
  'use strict';

  const { instantiate, floatBits, bitsFloat } = window.LensFlareModule;
  const World = window.World;
  const ElementTable = window.ElementTable;
  const assets = window.DesignerAssets;

  const kSubsystemHandle = 0x5150;
  const kMeteoId = 7;
  const kModelId = 42;
  // The longest time step a frame hands the module: a page in the background resumes calmly.
  const kLongestStep = 100;
  const kTextureNames = ['glow', 'ring', 'disc', 'star'];
  const kUndoDepth = 200;
  const kOneChangeMilliseconds = 1000;
  const kHighlightColour = 0xffd166;
  // Where the sun starts: the preview's first still, high over the tower's left.
  const kStartAt = { x: 0.45, y: 0.2 };

  // A decimal the reader accepts, as the float the reader makes of it.
  const readFloat = (text) => window.FloatText.floatOf(window.FloatText.parseDecimal(text).bits);
  const decode = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const $ = (id) => document.getElementById(id);
  const canvas = document.querySelector('#view canvas');

  function loadImage(source) {
    const image = new Image();
    image.src = source;
    return image.decode().then(() => image);
  }

  function say(text, problem = false) {
    $('message').textContent = text;
    $('message').className = problem ? 'problem' : '';
  }

  // Bytes of a file as one character each, as the table reader takes them.
  const asBytes = (buffer) => {
    const bytes = new Uint8Array(buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return text;
  };
  // A message made of such bytes, shown as the UTF-8 text it holds.
  const shown = (text) => new TextDecoder().decode(Uint8Array.from(text, (c) => c.charCodeAt(0)));

  function saveFile(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  async function start() {
    const textures = await Promise.all(assets.textures.map(loadImage));
    const renderer = new window.WebGLRendererModule.WebGLRenderer(canvas, textures);
    const camera = World.previewCamera(canvas.width, canvas.height);
    let sunVisible = false;
    let recording = null; // the frame's DrawTriangle calls and ray answers, while a test records
    const host = {
      LookupId: () => kModelId,
      FindEntity: () => kMeteoId,
      SendFlag: (code, target, zero, format, flag, value) => { sunVisible = value !== 0; return 0; },
      GetSubsystem: () => kSubsystemHandle,
      HasRenderer: () => true,
      HasCamera: () => true,
      LoadTexture: (name) => renderer.LoadTexture(name),
      DrawTriangle: (vertices, texture) => {
        if (recording) recording.triangles.push({ texture, words: vertices.map((v) => v.bits) });
        return renderer.DrawTriangle(vertices, texture);
      },
      SetRenderState: (state, value) => renderer.SetRenderState(state, value),
      GetRenderState: (state) => renderer.GetRenderState(state),
      RayTest: (ray) => {
        const bits = floatBits(World.occlusionRatio(ray.from.map(bitsFloat), ray.to.map(bitsFloat)));
        if (recording) recording.rays.push(bits);
        return bits;
      },
    };
    const flare = await instantiate(decode(assets.wasm), host);
    const builtIn = flare.builtInElements();
    flare.setCamera(camera);
    let entity = 0;
    // A new entity, attached as the host attaches one, drawing the table.
    function attach() {
      if (entity !== 0) flare.destroy(entity);
      entity = flare.create();
      if (entity === 0 || flare.init(entity) !== 1) throw new Error('the flare did not attach');
    }
    attach();

    let rows = builtIn.map((row) => ({ ...row }));
    const undo = [];
    const redo = [];
    let editing = -1;
    let enabled = true;
    let sun = World.directionAtScreen(camera, kStartAt.x * canvas.width, kStartAt.y * canvas.height);
    let sunPosition = World.sunPosition(sun);

    function frame(milliseconds) {
      sunPosition = World.sunPosition(sun);
      flare.sendLight(entity, ...sunPosition);
      flare.setTimeStep(entity, milliseconds);
      renderer.BeginFrame(0, 0, 0);
      World.setHostStates(renderer);
      World.drawWorld(renderer, camera, sunPosition);
      flare.render(entity);
      if (editing >= 0) outline(editing);
      renderer.EndFrame();
      const fade = bitsFloat(flare.exports.Fade(entity));
      $('caption').textContent = `${sunVisible ? 'sun visible' : 'sun hidden'}   fade ${fade.toFixed(2)}   ` +
        `flare ${enabled ? 'on' : 'off'}`;
    }

    // A frame of lines around the square of the row being edited.
    function outline(row) {
      const at = flare.exports.ElementSquare(entity, row) >>> 2;
      const [x, y, side] = new Float32Array(flare.memory().buffer, at * 4, 3);
      const h = Math.max(side / 2, 3);
      const vertex = (vx, vy) => ({ x: vx, y: vy, z: 0, rhw: 1, diffuse: (0xff000000 | kHighlightColour) >>> 0,
        specular: 0xff000000, u: 0, v: 0 });
      const bar = (x0, y0, x1, y1) => {
        renderer.DrawTriangle([vertex(x0, y0), vertex(x1, y0), vertex(x1, y1)], -1);
        renderer.DrawTriangle([vertex(x0, y0), vertex(x1, y1), vertex(x0, y1)], -1);
      };
      World.setHostStates(renderer);
      renderer.SetRenderState(World.RS.FOGENABLE, 0);
      renderer.SetRenderState(World.RS.ZENABLE, 0);
      bar(x - h - 1, y - h - 1, x + h + 1, y - h);
      bar(x - h - 1, y + h, x + h + 1, y + h + 1);
      bar(x - h - 1, y - h, x - h, y + h);
      bar(x + h, y - h, x + h + 1, y + h);
    }

    // Every change of the table goes through here, so that it can be undone. Changes of one
    // field in quick succession, as a slider makes them, are undone as one.
    let lastChange = { key: null, time: 0 };
    function setRows(next, { remember = true, key = null } = {}) {
      const now = performance.now();
      const continues = key !== null && key === lastChange.key && now - lastChange.time < kOneChangeMilliseconds;
      lastChange = { key, time: now };
      if (remember && !continues) {
        undo.push(rows);
        if (undo.length > kUndoDepth) undo.shift();
      }
      if (remember) redo.length = 0;
      rows = next.map((row) => ({ ...row }));
      flare.writeElements(entity, rows);
      showRows();
    }

    function changeRow(index, change) {
      const next = rows.map((row) => ({ ...row }));
      Object.assign(next[index], change);
      setRows(next, { key: `${index}:${Object.keys(change).join()}` });
    }

    const tbody = $('rows');
    const controls = [];
    function buildTable() {
      for (let i = 0; i < ElementTable.kRows; i++) {
        const tr = document.createElement('tr');
        const cell = (child) => { const td = document.createElement('td'); td.append(child); tr.append(td); return td; };
        cell(document.createTextNode(String(i + 1)));
        const pictures = document.createElement('span');
        pictures.className = 'textures';
        const choices = kTextureNames.map((name, t) => {
          const label = document.createElement('label');
          const input = document.createElement('input');
          input.type = 'radio';
          input.name = `texture-${i}`;
          input.value = String(t);
          input.setAttribute('aria-label', `row ${i + 1}: texture ${t}, ${name}`);
          input.addEventListener('change', () => changeRow(i, { texture: t }));
          const image = document.createElement('img');
          image.src = assets.textures[t];
          image.alt = '';
          image.title = `${t}: ${name}`;
          label.append(input, image);
          pictures.append(label);
          return input;
        });
        cell(pictures);
        const number = (field, column, attributes, className = '') => {
          const input = document.createElement('input');
          input.type = 'number';
          input.className = className;
          Object.assign(input, attributes);
          input.setAttribute('aria-label', `row ${i + 1}: ${ElementTable.kColumnNames[column]}`);
          input.dataset.field = field;
          input.addEventListener('change', () => {
            const problem = ElementTable.fieldProblem(column, input.value.trim());
            if (problem) {
              say(`row ${i + 1}: ${problem}`, true);
              input.value = shortestText(rows[i][field]);
              return;
            }
            say('');
            changeRow(i, { [field]: readFloat(input.value.trim()) });
          });
          return input;
        };
        const slider = (field, column, min, max) => {
          const input = document.createElement('input');
          input.type = 'range';
          Object.assign(input, { min, max, step: 0.005 });
          input.setAttribute('aria-label', `row ${i + 1}: ${ElementTable.kColumnNames[column]} slider`);
          input.addEventListener('input', () => changeRow(i, { [field]: readFloat(input.value) }));
          return input;
        };
        const positionSlider = slider('axisPosition', 1, -2, 2);
        const position = number('axisPosition', 1, { step: 'any' });
        const sizeSlider = slider('relativeSize', 2, 0, 0.5);
        const size = number('relativeSize', 2, { step: 'any', min: 0 });
        const positionCell = document.createElement('span');
        positionCell.append(positionSlider, ' ', position);
        cell(positionCell);
        const sizeCell = document.createElement('span');
        sizeCell.append(sizeSlider, ' ', size);
        cell(sizeCell);
        const picker = document.createElement('input');
        picker.type = 'color';
        picker.setAttribute('aria-label', `row ${i + 1}: colour`);
        picker.addEventListener('input', () => {
          const value = parseInt(picker.value.slice(1), 16);
          changeRow(i, { red: (value >> 16) & 255, green: (value >> 8) & 255, blue: value & 255 });
        });
        cell(picker);
        const channels = ['red', 'green', 'blue'].map((field, k) => {
          const input = number(field, 3 + k, { step: 'any', min: 0, max: 255 }, 'channel');
          cell(input);
          return input;
        });
        tr.addEventListener('focusin', () => { editing = i; showEditing(); });
        tr.addEventListener('pointerenter', () => { if (!tr.contains(document.activeElement)) { editing = i; showEditing(); } });
        tr.addEventListener('focusout', (event) => { if (!tr.contains(event.relatedTarget)) { editing = -1; showEditing(); } });
        tbody.append(tr);
        controls.push({ tr, choices, positionSlider, position, sizeSlider, size, picker, channels });
      }
      tbody.addEventListener('pointerleave', () => { if (!tbody.contains(document.activeElement)) { editing = -1; showEditing(); } });
    }

    function showEditing() {
      controls.forEach((c, i) => c.tr.classList.toggle('editing', i === editing));
    }

    const shortestText = (value) => window.FloatText.shortest(floatBits(value));
    const hex2 = (value) => Math.min(255, Math.max(0, Math.round(value))).toString(16).padStart(2, '0');
    function showRows() {
      rows.forEach((row, i) => {
        const c = controls[i];
        c.choices.forEach((input, t) => { input.checked = t === row.texture; });
        const set = (input, value) => { if (document.activeElement !== input) input.value = value; };
        set(c.positionSlider, row.axisPosition);
        set(c.position, shortestText(row.axisPosition));
        set(c.sizeSlider, row.relativeSize);
        set(c.size, shortestText(row.relativeSize));
        set(c.picker, `#${hex2(row.red)}${hex2(row.green)}${hex2(row.blue)}`);
        ['red', 'green', 'blue'].forEach((field, k) => set(c.channels[k], shortestText(row[field])));
      });
      $('undo').disabled = undo.length === 0;
      $('redo').disabled = redo.length === 0;
    }

    $('undo').addEventListener('click', () => {
      if (undo.length === 0) return;
      lastChange = { key: null, time: 0 };
      redo.push(rows);
      setRows(undo.pop(), { remember: false });
    });
    $('redo').addEventListener('click', () => {
      if (redo.length === 0) return;
      undo.push(rows);
      setRows(redo.pop(), { remember: false });
    });
    $('reset').addEventListener('click', () => { setRows(builtIn); say('the built-in table'); });
    $('save').addEventListener('click', () => {
      saveFile('lensflare-elements.txt', ElementTable.writeElementTable(rows), 'text/plain');
      say('saved the table as lensflare-elements.txt');
    });
    $('download').addEventListener('click', () => {
      try {
        saveFile('lensflare.dll', window.FlareDll.bakeTable(decode(assets.dll), rows), 'application/octet-stream');
        say('lensflare.dll with this table built in');
      } catch (error) {
        say(`lensflare.dll: ${error.message}`, true);
      }
    });
    $('toggle').addEventListener('click', () => {
      enabled = !enabled;
      flare.enable(entity, enabled);
      $('toggle').textContent = enabled ? 'Flare off' : 'Flare on';
    });
    $('open').addEventListener('change', async () => {
      const file = $('open').files[0];
      $('open').value = '';
      if (!file) return;
      if (file.size > ElementTable.kLargestFile) {
        say(`${file.name}: over 1 MiB, too large for an element table\nthe table is unchanged`, true);
        return;
      }
      let bytes;
      try {
        bytes = asBytes(await file.arrayBuffer());
      } catch (error) {
        say(`${file.name}: cannot read it (${error.message}); the table is unchanged`, true);
        return;
      }
      const read = ElementTable.parseElementTable(bytes, file.name);
      if (read.errors) {
        say(`${read.errors.map(shown).join('\n')}\nthe table is unchanged`, true);
        return;
      }
      setRows(read.rows);
      say(`opened ${file.name}`);
    });

    // The pointer moves the sun while a button is held.
    const sunAt = (event) => {
      const box = canvas.getBoundingClientRect();
      const x = (event.clientX - box.left - canvas.clientLeft) * (canvas.width / canvas.clientWidth);
      const y = (event.clientY - box.top - canvas.clientTop) * (canvas.height / canvas.clientHeight);
      sun = World.directionAtScreen(camera, x, y);
    };
    canvas.addEventListener('pointerdown', (event) => { canvas.setPointerCapture(event.pointerId); sunAt(event); });
    canvas.addEventListener('pointermove', (event) => { if (canvas.hasPointerCapture(event.pointerId)) sunAt(event); });

    buildTable();
    setRows(rows, { remember: false });

    let running = true;
    let last = performance.now();
    function tick(now) {
      if (running) frame(Math.round(Math.min(Math.max(now - last, 0), kLongestStep)));
      last = now;
      requestAnimationFrame(tick);
    }
    frame(0);
    requestAnimationFrame(tick);

    // What the page's tests drive: frames at fixed steps, the calls a frame makes, the picture.
    return {
      rendererName: () => renderer.rendererName(),
      pause: () => { running = false; },
      resume: () => { running = true; },
      camera: () => camera,
      rows: () => rows.map((row) => ({ ...row })),
      sunPosition: () => sunPosition,
      sunOnScreen: () => World.projectWorld(camera, sunPosition),
      sunVisible: () => sunVisible,
      // The sun at azimuth and elevation in degrees, then `frames` frames of `milliseconds`.
      showSun: (azimuth, elevation, frames, milliseconds) => {
        sun = { azimuth: Math.fround(azimuth * Math.PI / 180), elevation: Math.fround(elevation * Math.PI / 180) };
        for (let i = 0; i < frames; i++) frame(milliseconds);
      },
      // Frames as `showSun` draws them, each with the light, the ray answers and the triangles.
      recordFrames: (frames, milliseconds) => {
        const recorded = [];
        for (let i = 0; i < frames; i++) {
          recording = { triangles: [], rays: [] };
          frame(milliseconds);
          recorded.push({ light: sunPosition.map(floatBits), milliseconds, ...recording });
          recording = null;
        }
        return recorded;
      },
      // A new entity with the current table, as a host that loads its world again.
      restart: () => {
        attach();
        flare.writeElements(entity, rows);
        if (!enabled) flare.enable(entity, false);
      },
      plantFault: (fault) => { renderer.plantedFault = fault; },
      pixels: () => {
        const gl = renderer.gl;
        const data = new Uint8Array(canvas.width * canvas.height * 4);
        gl.readPixels(0, 0, canvas.width, canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, data);
        let text = '';
        for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
        return btoa(text);
      },
    };
  }

  window.designer = start().catch((error) => {
    say(`the designer cannot start: ${error.message}`, true);
    document.querySelector('#caption').textContent = 'not running';
    throw error;
  });
})();
