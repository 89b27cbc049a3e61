// The flare designer: the module's own frame drawn over the preview's world or a picture of
// the author's own, its element table edited live, kept over a reload, saved, opened and
// baked into the DLL.
(function () {
  'use strict';

  const { instantiate, floatBits, bitsFloat } = window.LensFlareModule;
  const World = window.World;
  const ElementTable = window.ElementTable;
  const WorkStore = window.WorkStore;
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
  // The host's picture: 16:9, as the preview draws it.
  const kAspect = 16 / 9;
  const kSmallestWidth = 160;
  const kLargestWidth = 4096;
  // A slider's step and the arrow keys' steps for the sun, in degrees; Shift takes ten.
  const kSliderStep = 0.005;
  const kSunStepDegrees = 0.5;
  const kLargeStep = 10;
  const kHighestSun = 89;
  const kStarterName = 'lensflare-elements.txt';
  const kKeepDelayMilliseconds = 300;
  // Where no building is met: the ray reaches the sun.
  const kRayMeetsNothing = 2;

  // A decimal the reader accepts, as the float the reader makes of it.
  const readFloat = (text) => window.FloatText.floatOf(window.FloatText.parseDecimal(text).bits);
  const shortestText = (value) => window.FloatText.shortest(floatBits(value));
  const decode = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const $ = (id) => document.getElementById(id);
  const canvas = document.querySelector('#picture canvas');
  const copyRows = (rows) => rows.map((row) => ({ ...row }));

  function loadImage(source) {
    const image = new Image();
    image.src = source;
    return image.decode().then(() => image);
  }

  function say(text, problem = false) {
    $('message').textContent = text;
    $('message').className = problem ? 'problem' : '';
  }

  // Bytes of a file as one character each, as the table reader takes them, and back.
  const asBytes = (buffer) => {
    const bytes = new Uint8Array(buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return text;
  };
  const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
  // A message made of such bytes, shown as the UTF-8 text it holds.
  const shown = (text) => new TextDecoder().decode(bytesOf(text));
  // A file's name as the reader's messages name it: its UTF-8 bytes.
  const nameBytes = (name) => asBytes(new TextEncoder().encode(name));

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

  // What the module draws through where the browser gives the page no WebGL: nothing.
  class NoRenderer {
    constructor(textureCount) { this.textureCount = textureCount; this.states = new Map(); }
    rendererName() { return 'none'; }
    resize() {}
    LoadTexture(name) { return window.WebGLRendererModule.flareTextureIndex(name, this.textureCount); }
    SetRenderState(state, value) { this.states.set(state, value >>> 0); return 0; }
    GetRenderState(state) { return this.states.get(state) || 0; }
    DrawTriangle() { return 0; }
    BeginFrame() {}
    EndFrame() {}
    setBackdrop() {}
    DrawBackdrop() {}
  }

  function makeRenderer(textures) {
    try {
      return { renderer: new window.WebGLRendererModule.WebGLRenderer(canvas, textures), problem: '' };
    } catch (error) {
      return { renderer: new NoRenderer(textures.length), problem: error.message };
    }
  }

  async function start() {
    const textures = await Promise.all(assets.textures.map(loadImage));
    const { renderer, problem: noPicture } = makeRenderer(textures);
    // What the frame draws through: the renderer, or a broken one a test has planted.
    let drawing = renderer;
    if (noPicture) {
      canvas.hidden = true;
      $('no-picture').style.display = 'block';
      $('no-picture').textContent = `No picture: ${noPicture}. The table, Open, Save and Download still work.`;
    }
    let camera = World.previewCamera(canvas.width, canvas.height);
    let sunVisible = false;
    let backdrop = null; // { name } while a picture of the author's own is shown
    let recording = null; // the frame's DrawTriangle calls and ray answers, while a test records
    const host = {
      LookupId: () => kModelId,
      FindEntity: () => kMeteoId,
      SendFlag: (code, target, zero, format, flag, value) => { sunVisible = value !== 0; return 0; },
      GetSubsystem: () => kSubsystemHandle,
      HasRenderer: () => true,
      HasCamera: () => true,
      LoadTexture: (name) => drawing.LoadTexture(name),
      DrawTriangle: (vertices, texture) => {
        if (recording) recording.triangles.push({ texture, words: vertices.map((v) => v.bits) });
        return drawing.DrawTriangle(vertices, texture);
      },
      SetRenderState: (state, value) => drawing.SetRenderState(state, value),
      GetRenderState: (state) => drawing.GetRenderState(state),
      RayTest: (ray) => {
        const ratio = backdrop ? kRayMeetsNothing : World.occlusionRatio(ray.from.map(bitsFloat), ray.to.map(bitsFloat));
        const bits = floatBits(ratio);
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

    // The file the table is saved into: the one opened, or the starter file.
    const starterText = asBytes(decode(assets.starter));
    let file = { name: kStarterName, text: starterText, read: ElementTable.parseElementTable(starterText, kStarterName) };
    if (!file.read.rows) throw new Error(`the starter table: ${file.read.errors[0]}`);
    let rows = copyRows(builtIn);
    let clean = copyRows(builtIn); // the rows as last saved or opened
    let undo = [];
    let redo = [];
    const kept = WorkStore.load(ElementTable.kRows);
    if (kept) {
      const read = ElementTable.parseElementTable(kept.fileText, nameBytes(kept.fileName));
      if (read.rows) {
        file = { name: kept.fileName, text: kept.fileText, read };
        ({ rows, clean, undo, redo } = kept);
      }
    }
    // The work is written to storage a moment after it changes, not at every step of a slider,
    // and at once when the page is left or hidden.
    let storageProblem = '';
    let keepTimer = 0;
    function keepNow() {
      clearTimeout(keepTimer);
      keepTimer = 0;
      const problem = WorkStore.save({ rows, clean, undo, redo, fileName: file.name, fileText: file.text });
      if (problem && !storageProblem) say(`the browser does not keep this work over a reload: ${problem}`, true);
      storageProblem = problem;
    }
    const keepWork = () => { if (!keepTimer) keepTimer = setTimeout(keepNow, kKeepDelayMilliseconds); };
    window.addEventListener('pagehide', keepNow);
    document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') keepNow(); });
    const unsaved = () => !WorkStore.sameRows(rows, clean);

    let editing = -1;
    let enabled = true;
    let sun = World.directionAtScreen(camera, kStartAt.x * canvas.width, kStartAt.y * canvas.height);
    let sunPosition = World.sunPosition(sun);

    function frame(milliseconds) {
      sunPosition = World.sunPosition(sun);
      flare.sendLight(entity, ...sunPosition);
      flare.setTimeStep(entity, milliseconds);
      drawing.BeginFrame(0, 0, 0);
      World.setHostStates(drawing);
      if (backdrop) drawing.DrawBackdrop();
      else World.drawWorld(drawing, camera, sunPosition);
      flare.render(entity);
      if (editing >= 0) outline(editing);
      drawing.EndFrame();
      const fade = bitsFloat(flare.exports.Fade(entity));
      $('caption').textContent = `${sunVisible ? 'sun visible' : 'sun hidden'}   fade ${fade.toFixed(2)}   ` +
        `flare ${enabled ? 'on' : 'off'}${backdrop ? `   over ${backdrop.name}: nothing hides the sun` : ''}`;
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

    // The picture at `width` x `height` drawing pixels: the module's viewport follows it.
    function setDrawingSize(width, height) {
      if (width === canvas.width && height === canvas.height) return;
      canvas.width = width;
      canvas.height = height;
      renderer.resize(width, height);
      camera = World.previewCamera(width, height);
      flare.setCamera(camera);
      frame(0);
    }
    // The picture as large as its place lets it be at the host's aspect, drawn at the screen's
    // own pixels; unless a test holds it at one size.
    let heldSize = false;
    function fitPicture() {
      if (heldSize) return;
      const place = $('picture');
      const width = Math.max(kSmallestWidth, Math.min(place.clientWidth - 2, (place.clientHeight - 2) * kAspect));
      const height = width / kAspect;
      canvas.style.width = `${width}px`;
      canvas.style.height = `${height}px`;
      canvas.style.left = `${Math.max(0, (place.clientWidth - 2 - width) / 2)}px`;
      const ratio = window.devicePixelRatio || 1;
      const pixels = Math.min(kLargestWidth, Math.round(width * ratio));
      setDrawingSize(pixels, Math.round(pixels / kAspect));
      // The row being edited stays in view when the window changes.
      if (tbody.contains(document.activeElement)) document.activeElement.scrollIntoView({ block: 'nearest' });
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
      if (remember) redo = [];
      rows = copyRows(next);
      flare.writeElements(entity, rows);
      showRows();
      keepWork();
    }

    function changeRow(index, change) {
      if (Object.keys(change).every((field) => Object.is(rows[index][field], change[field]))) return;
      const next = copyRows(rows);
      Object.assign(next[index], change);
      setRows(next, { key: `${index}:${Object.keys(change).join()}` });
    }

    function undoStep() {
      if (undo.length === 0) return;
      lastChange = { key: null, time: 0 };
      redo.push(rows);
      setRows(undo.pop(), { remember: false });
    }
    function redoStep() {
      if (redo.length === 0) return;
      lastChange = { key: null, time: 0 };
      undo.push(rows);
      setRows(redo.pop(), { remember: false });
    }

    const tbody = $('rows');
    const controls = [];
    function buildTable() {
      for (let i = 0; i < ElementTable.kRows; i++) {
        const tr = document.createElement('tr');
        const cell = (...children) => { const td = document.createElement('td'); td.append(...children); tr.append(td); };
        const label = (what) => `row ${i + 1}: ${what}`;
        cell(String(i + 1));
        const pictures = document.createElement('span');
        pictures.className = 'textures';
        const choices = kTextureNames.map((name, t) => {
          const choice = document.createElement('label');
          const input = document.createElement('input');
          input.type = 'radio';
          input.name = `texture-${i}`;
          input.value = String(t);
          input.setAttribute('aria-label', label(`texture ${t}, ${name}`));
          input.addEventListener('change', () => changeRow(i, { texture: t }));
          const image = document.createElement('img');
          image.src = assets.textures[t];
          image.alt = '';
          image.title = `${t}: ${name}`;
          choice.append(input, image);
          pictures.append(choice);
          return input;
        });
        cell(pictures);
        // A number as typed, read by the table's reader; what it refuses is named and the
        // field shows the table's value again.
        const number = (field, column, className = '') => {
          const input = document.createElement('input');
          input.type = 'text';
          input.inputMode = 'decimal';
          input.spellcheck = false;
          input.autocomplete = 'off';
          input.className = `number ${className}`;
          input.setAttribute('aria-label', label(ElementTable.kColumnNames[column]));
          input.addEventListener('input', () => {
            input.typing = true;
            input.classList.remove('refused');
            input.removeAttribute('aria-invalid');
          });
          input.commit = () => {
            if (!input.typing) return;
            input.typing = false;
            if (input.value === shortestText(rows[i][field])) return;
            const read = ElementTable.readTypedNumber(column, input.value);
            if (read.problem) {
              say(`row ${i + 1}: ${read.problem}; the table keeps ${shortestText(rows[i][field])}`, true);
              input.value = shortestText(rows[i][field]);
              input.classList.add('refused');
              input.setAttribute('aria-invalid', 'true');
              return;
            }
            input.classList.remove('refused');
            input.removeAttribute('aria-invalid');
            say('');
            changeRow(i, { [field]: read.value });
            input.value = shortestText(rows[i][field]);
          };
          input.addEventListener('change', input.commit);
          input.addEventListener('keydown', (event) => { if (event.key === 'Enter') input.commit(); });
          return input;
        };
        // A slider that moves in steps from the value the table holds, never to a grid.
        const slider = (field, column, min, max) => {
          const input = document.createElement('input');
          input.type = 'range';
          Object.assign(input, { min, max, step: 'any' });
          input.setAttribute('aria-label', label(`${ElementTable.kColumnNames[column]} slider`));
          input.addEventListener('input', () => changeRow(i, { [field]: readFloat(input.value) }));
          input.addEventListener('keydown', (event) => {
            const steps = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1, PageUp: kLargeStep,
              PageDown: -kLargeStep }[event.key];
            if (steps === undefined) return;
            event.preventDefault();
            const held = rows[i][field];
            if ((steps > 0 && held >= max) || (steps < 0 && held <= min)) return;
            const moved = Number(shortestText(held)) + steps * (event.shiftKey ? kLargeStep : 1) * kSliderStep;
            const next = Math.min(max, Math.max(min, Number(moved.toPrecision(12))));
            changeRow(i, { [field]: readFloat(String(next)) });
          });
          return input;
        };
        const positionSlider = slider('axisPosition', 1, -2, 2);
        const position = number('axisPosition', 1);
        const sizeSlider = slider('relativeSize', 2, 0, 0.5);
        const size = number('relativeSize', 2);
        cell(positionSlider, ' ', position);
        cell(sizeSlider, ' ', size);
        const picker = document.createElement('input');
        picker.type = 'color';
        picker.setAttribute('aria-label', label('colour'));
        picker.addEventListener('input', () => {
          const value = parseInt(picker.value.slice(1), 16);
          changeRow(i, { red: (value >> 16) & 255, green: (value >> 8) & 255, blue: value & 255 });
        });
        cell(picker);
        const channels = ['red', 'green', 'blue'].map((field, k) => {
          const input = number(field, 3 + k, 'channel');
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

    const hex2 = (value) => Math.min(255, Math.max(0, Math.round(value))).toString(16).padStart(2, '0');
    // Every control shows the table; a number field being typed in keeps its text until it is
    // committed.
    function showRows() {
      rows.forEach((row, i) => {
        const c = controls[i];
        c.choices.forEach((input, t) => { input.checked = t === row.texture; });
        const text = (input, value) => { if (!input.typing) input.value = shortestText(value); };
        c.positionSlider.value = String(row.axisPosition);
        text(c.position, row.axisPosition);
        c.sizeSlider.value = String(row.relativeSize);
        text(c.size, row.relativeSize);
        c.picker.value = `#${hex2(row.red)}${hex2(row.green)}${hex2(row.blue)}`;
        ['red', 'green', 'blue'].forEach((field, k) => text(c.channels[k], row[field]));
      });
      $('undo').disabled = undo.length === 0;
      $('redo').disabled = redo.length === 0;
    }

    // A number field being typed in takes its text before a key acts on the table.
    function commitTyping() {
      const field = document.activeElement;
      if (field && typeof field.commit === 'function') field.commit();
    }
    // After an undo or a redo every field shows the table, the focused one too.
    function showAll(step) {
      commitTyping();
      step();
      for (const c of controls) {
        for (const input of [c.position, c.size, ...c.channels]) input.classList.remove('refused');
      }
    }

    function saveTable() {
      commitTyping();
      saveFile(file.name, bytesOf(ElementTable.rewriteElementTable(file.text, file.read, rows)), 'text/plain');
      clean = copyRows(rows);
      keepWork();
      say(`saved the table as ${file.name}`);
    }

    async function openTable(chosen) {
      if (chosen.size > ElementTable.kLargestFile) {
        say(`${chosen.name}: over 1 MiB, too large for an element table\nthe table is unchanged`, true);
        return;
      }
      let bytes;
      try {
        bytes = asBytes(await chosen.arrayBuffer());
      } catch (error) {
        say(`${chosen.name}: cannot read it (${error.message}); the table is unchanged`, true);
        return;
      }
      const read = ElementTable.parseElementTable(bytes, nameBytes(chosen.name));
      if (read.errors) {
        say(`${read.errors.map(shown).join('\n')}\nthe table is unchanged`, true);
        return;
      }
      file = { name: chosen.name, text: bytes, read };
      clean = copyRows(read.rows);
      lastChange = { key: null, time: 0 };
      setRows(read.rows);
      say(`opened ${chosen.name}`);
    }

    async function openBackdrop(chosen) {
      let picture;
      try {
        if (!/^image\/(png|jpeg)$/.test(chosen.type) && !/\.(png|jpe?g)$/i.test(chosen.name)) throw new Error('');
        picture = await createImageBitmap(chosen);
      } catch (error) {
        say(`${chosen.name}: not a PNG or JPEG picture this browser can read; the picture is unchanged`, true);
        return;
      }
      renderer.setBackdrop(picture);
      backdrop = { name: chosen.name };
      $('built-in-world').disabled = false;
      say(`${chosen.name} behind the flare; it is not saved into the table or the DLL`);
    }

    function showBuiltInWorld() {
      renderer.setBackdrop(null);
      backdrop = null;
      $('built-in-world').disabled = true;
      say('the built-in world');
    }

    $('undo').addEventListener('click', () => showAll(undoStep));
    $('redo').addEventListener('click', () => showAll(redoStep));
    $('reset').addEventListener('click', () => {
      lastChange = { key: null, time: 0 };
      setRows(builtIn);
      say('the built-in table');
    });
    $('save').addEventListener('click', saveTable);
    $('download').addEventListener('click', () => {
      commitTyping();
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
    $('open-table').addEventListener('click', () => $('open').click());
    $('open').addEventListener('change', () => {
      const chosen = $('open').files[0];
      $('open').value = '';
      if (chosen) openTable(chosen);
    });
    $('open-backdrop').addEventListener('click', () => $('backdrop').click());
    $('backdrop').addEventListener('change', () => {
      const chosen = $('backdrop').files[0];
      $('backdrop').value = '';
      if (chosen) openBackdrop(chosen);
    });
    $('built-in-world').addEventListener('click', showBuiltInWorld);

    // The keys people know act on the page's table wherever the focus is; the browser's own
    // text undo never changes a field behind the table's back.
    document.addEventListener('keydown', (event) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
      const key = event.key.toLowerCase();
      const action = key === 'z' ? () => showAll(event.shiftKey ? redoStep : undoStep)
        : key === 'y' ? () => showAll(redoStep) : key === 's' ? saveTable : key === 'o' ? () => $('open').click() : null;
      if (!action) return;
      event.preventDefault();
      action();
    }, true);
    document.addEventListener('beforeinput', (event) => {
      if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') event.preventDefault();
    }, true);
    window.addEventListener('beforeunload', (event) => {
      if (!unsaved()) return;
      event.preventDefault();
      event.returnValue = '';
    });

    // The pointer moves the sun while a button is held; with the picture focused, so do the
    // arrow keys.
    const sunAt = (event) => {
      const box = canvas.getBoundingClientRect();
      const x = (event.clientX - box.left - canvas.clientLeft) * (canvas.width / canvas.clientWidth);
      const y = (event.clientY - box.top - canvas.clientTop) * (canvas.height / canvas.clientHeight);
      sun = World.directionAtScreen(camera, x, y);
    };
    canvas.addEventListener('pointerdown', (event) => {
      canvas.focus();
      canvas.setPointerCapture(event.pointerId);
      sunAt(event);
    });
    canvas.addEventListener('pointermove', (event) => { if (canvas.hasPointerCapture(event.pointerId)) sunAt(event); });
    canvas.addEventListener('keydown', (event) => {
      const move = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] }[event.key];
      if (!move) return;
      event.preventDefault();
      const step = (kSunStepDegrees * (event.shiftKey ? kLargeStep : 1) * Math.PI) / 180;
      const highest = (kHighestSun * Math.PI) / 180;
      sun = { azimuth: Math.fround(sun.azimuth + move[0] * step),
        elevation: Math.fround(Math.min(highest, Math.max(-highest, sun.elevation + move[1] * step))) };
    });

    buildTable();
    showRows();
    flare.writeElements(entity, rows);
    new ResizeObserver(fitPicture).observe($('picture'));
    fitPicture();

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
      rows: () => copyRows(rows),
      sunOnScreen: () => World.projectWorld(camera, sunPosition),
      drawFrame: () => frame(0),
      // The picture held at `width` x `height` drawing pixels, one to a screen pixel; null lets
      // it follow the window again.
      holdSize: (width, height) => {
        heldSize = width !== null;
        if (!heldSize) return fitPicture();
        canvas.style.width = `${width}px`;
        canvas.style.height = `${height}px`;
        setDrawingSize(width, height);
      },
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
      plantFault: (fault) => {
        drawing = fault ? new window.FaultyRendererModule.FaultyRenderer(renderer, fault, textures.length) : renderer;
      },
      pixels: () => {
        const gl = renderer.gl;
        const data = new Uint8Array(canvas.width * canvas.height * 4);
        gl.readPixels(0, 0, canvas.width, canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, data);
        return btoa(asBytes(data.buffer));
      },
    };
  }

  window.designer = start().catch((error) => {
    say(`the designer cannot start: ${error.message}`, true);
    document.querySelector('#caption').textContent = 'not running';
    throw error;
  });
})();
