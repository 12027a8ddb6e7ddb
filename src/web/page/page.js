'use strict';
// The page around the counter's window. The program (citac.js and its wasm) owns the window:
// it paints the drawing into its own pixels, runs the handlers and says what changed; this
// script only puts those pixels on the canvas, draws the texts it is asked to, and shows the
// buttons and the screen reader's texts.
(function () {
    const problems = {
        wasm: 'Čítač se nepodařilo spustit: tento prohlížeč neumí WebAssembly.',
        load: 'Čítač se nepodařilo spustit: část stránky se nenačetla. Otevřete ji prosím znovu.',
        fonts: 'Čítač se nepodařilo spustit: nenačetlo se jeho písmo. Otevřete stránku prosím znovu.',
        disk: 'Tuto složku je třeba otevřít přes webový server. Bez serveru otevřete soubor ' +
            'citac.html, který funguje i přímo z disku.',
    };
    const shown = document.getElementById('window');
    const state = document.getElementById('state');

    // Plain text in place of the window, never a blank page.
    function showProblem(what) {
        const problem = document.getElementById('problem');
        if (!problem.hidden)
            return;
        problem.textContent = problems[what];
        problem.hidden = false;
        shown.hidden = true;
    }
    window.citacProblem = showProblem;

    const face = 'CitacDejaVu';
    function font(pixelHeight, bold) {
        return (bold ? 'bold ' : '') + pixelHeight + 'px ' + face;
    }
    function colour(rgb) {
        return 'rgb(' + (rgb >> 16 & 255) + ',' + (rgb >> 8 & 255) + ',' + (rgb & 255) + ')';
    }

    // Texts: measured and drawn with the canvas' own text engine in the shipped face. Setting a
    // context's font, even the same one again, costs more than measuring a short caption, so
    // each font measures with a context of its own.
    const measurers = new Map();
    function measurer(key) {
        let measuring = measurers.get(key);
        if (!measuring) {
            measuring = document.createElement('canvas').getContext('2d');
            measuring.font = key;
            measurers.set(key, measuring);
        }
        return measuring;
    }
    const ascents = new Map();
    function ascent(key) {
        if (!ascents.has(key))
            ascents.set(key, Math.round(measurer(key).measureText('0').fontBoundingBoxAscent));
        return ascents.get(key);
    }
    // The digits go back and forth between a few captions, and shaping a text costs more than
    // the rest of a click; the count's ever new captions are kept from filling it.
    const widths = new Map();
    // A small canvas kept in memory, not on the GPU: every text is read back at once. Only its
    // top-left part is used, so it never shrinks, and what is drawn beyond that part is never
    // read.
    const scratch = document.createElement('canvas');
    scratch.width = 1;
    scratch.height = 1;
    let scratchContext = null;
    // Setting a font, even the same one again, costs more than drawing a digit with it.
    let scratchFont = '';
    function scratchOf(width, height) {
        if (!scratchContext || scratch.width < width || scratch.height < height) {
            scratch.width = Math.max(scratch.width, width);
            scratch.height = Math.max(scratch.height, height);
            scratchContext = scratch.getContext('2d', {willReadFrequently: true});
            scratchContext.textBaseline = 'alphabetic';
            scratchFont = '';
        }
        return scratchContext;
    }
    const rendered = new Map();
    // The glyphs of `caption` over the `width` x `height` device pixels at `first` in the
    // program's memory (or over the colour `fill`), as RGBA lines of that width.
    function render(heap, first, stride, width, height, key, caption, rgb, fill, x, y) {
        const context = scratchOf(width, height);
        const lineBytes = width * 4;
        if (fill < 0) {
            const beneath = context.createImageData(width, height);
            for (let line = 0; line < height; ++line) {
                const from = first + line * stride * 4;
                beneath.data.set(heap.subarray(from, from + lineBytes), line * lineBytes);
            }
            context.putImageData(beneath, 0, 0);
        } else {
            context.fillStyle = colour(fill);
            context.fillRect(0, 0, width, height);
        }
        if (scratchFont !== key) {
            context.font = key;
            scratchFont = key;
        }
        context.fillStyle = colour(rgb);
        context.fillText(caption, x, y + ascent(key));
        return context.getImageData(0, 0, width, height).data;
    }

    const text = {
        measure(caption, pixelHeight, bold) {
            const face = font(pixelHeight, bold);
            const key = face + '|' + caption;
            let width = widths.get(key);
            if (width === undefined) {
                if (widths.size >= 64)
                    widths.clear();
                width = Math.round(measurer(face).measureText(caption).width);
                widths.set(key, width);
            }
            return width;
        },
        // Draws a caption over the part `clip` of the program's pixels (layout pixels, `scale`
        // device pixels each; `stride` pixels a line) and writes the result back: the glyphs
        // blend into what lies beneath, or into the window colour `fill` of an opaque text.
        draw(heap, pixels, stride, scale, caption, pixelHeight, bold, rgb, fill, x, y, clipX,
             clipY, clipWidth, clipHeight) {
            const width = clipWidth * scale;
            const height = clipHeight * scale;
            const first = pixels + (clipY * scale * stride + clipX * scale) * 4;
            const lineBytes = width * 4;
            const key = font(pixelHeight * scale, bold);
            // An opaque text covers all it draws on, so the same caption in the same place
            // always comes out the same: the digits are rendered once and copied afterwards.
            const known = fill < 0 ? undefined : [key, rgb, fill, x - clipX, y - clipY, width,
                height, caption].join('|');
            let drawn = known && rendered.get(known);
            if (!drawn) {
                drawn = render(heap, first, stride, width, height, key, caption, rgb, fill,
                               (x - clipX) * scale, (y - clipY) * scale);
                if (known) {
                    if (rendered.size >= 256)
                        rendered.clear();
                    rendered.set(known, drawn);
                }
            }
            for (let line = 0; line < height; ++line)
                heap.set(drawn.subarray(line * lineBytes, (line + 1) * lineBytes),
                         first + line * stride * 4);
        },
    };

    // The window: the canvas that shows the program's pixels, and the buttons above it.
    const canvas = document.createElement('canvas');
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-describedby', 'state');
    let context = null;
    let image = null;
    const buttons = [];
    const descriptions = [];
    // A text that changes with every click: writing into its one text node costs less than
    // replacing the node.
    function setText(element, text) {
        const node = element.firstChild;
        if (node && node.nodeType === Node.TEXT_NODE && !node.nextSibling) {
            if (node.data !== text)
                node.data = text;
        } else {
            element.textContent = text;
        }
    }
    function setAttribute(element, name, value) {
        if (element.getAttribute(name) !== value)
            element.setAttribute(name, value);
    }
    const page = {
        open(width, height) {
            shown.style.width = width + 'px';
            shown.style.height = height + 'px';
            canvas.style.width = width + 'px';
            canvas.style.height = height + 'px';
            shown.appendChild(canvas);
        },
        addButton(name, x, y, width, height, pixelHeight, bold) {
            const button = document.createElement('button');
            const description = document.createElement('span');
            const index = buttons.length;
            button.type = 'button';
            button.id = name;
            button.style.left = x + 'px';
            button.style.top = y + 'px';
            button.style.width = width + 'px';
            button.style.height = height + 'px';
            button.style.font = font(pixelHeight, bold);
            description.id = name + '-description';
            description.hidden = true;
            button.setAttribute('aria-describedby', description.id);
            button.addEventListener('click', () => Module._citac_press(index));
            shown.appendChild(button);
            shown.appendChild(description);
            buttons.push(button);
            descriptions.push(description);
        },
        // The program's pixels, `width` × `height` device pixels at `pixels` in its memory; the
        // box at (x, y) changed. The canvas shows them as they are, never smoothed.
        showPixels(heap, pixels, width, height, x, y, boxWidth, boxHeight) {
            if (canvas.width !== width || canvas.height !== height || !context) {
                canvas.width = width;
                canvas.height = height;
                // Kept in memory, not on the GPU: each click writes a few small boxes of it.
                context = canvas.getContext('2d', {willReadFrequently: true});
                context.imageSmoothingEnabled = false;
                image = null;
            }
            // The view is made again only when the program's memory has grown or moved.
            if (!image || image.data.buffer !== heap.buffer || image.data.byteOffset !== pixels)
                image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, width * height * 4),
                                      width, height);
            context.putImageData(image, 0, 0, x, y, boxWidth, boxHeight);
        },
        // A null text has not changed.
        showButton(index, caption, name, description) {
            if (caption !== null)
                setText(buttons[index], caption);
            if (name !== null)
                setAttribute(buttons[index], 'aria-label', name);
            if (description !== null)
                setText(descriptions[index], description);
        },
        showDrawing(name, description) {
            if (name !== null)
                setAttribute(canvas, 'aria-label', name);
            if (description !== null)
                setText(state, description);
        },
    };

    // Only the buttons take the focus: a press anywhere else in the window keeps it where it is.
    shown.addEventListener('mousedown', (event) => {
        if (!(event.target instanceof HTMLButtonElement))
            event.preventDefault();
    });

    function wholeScale() {
        return Math.max(1, Math.round(window.devicePixelRatio || 1));
    }
    // Zooming or moving to another display changes the ratio; the drawing follows it. A zoom
    // also resizes the viewport, which some browsers tell before the query changes. The same
    // scale again changes nothing.
    let scaleQuery = null;
    function followScale() {
        scaleQuery = matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
        scaleQuery.addEventListener('change', () => {
            Module._citac_set_scale(wholeScale());
            followScale();
        }, {once: true});
    }
    window.addEventListener('resize', () => ready && Module._citac_set_scale(wholeScale()));

    // The fonts load while the program does; whether they came is known when it is up.
    const fontsLoaded = Promise.all([document.fonts.load(font(19, true)),
        document.fonts.load(font(11, false))])
        .then((faces) => faces.every((found) => found.length > 0), () => false);
    function start() {
        fontsLoaded.then((loaded) => {
            if (!loaded) {
                showProblem('fonts');
                return;
            }
            Module._citac_open(wholeScale());
            followScale();
            // The page opens at its origin, as the window does, whatever the viewport.
            if (buttons.length > 0)
                buttons[0].focus({preventScroll: true});
            ready = true;
            document.documentElement.dataset.ready = 'true';
        });
    }

    // A piece that fails before the window is up (the wasm fetched from disk, say) may end in
    // an error nobody catches; the page then says so instead of staying blank.
    let ready = false;
    window.addEventListener('error', () => ready || showProblem('load'));
    window.addEventListener('unhandledrejection', () => ready || showProblem('load'));

    if (typeof WebAssembly !== 'object') {
        showProblem('wasm');
        return;
    }
    window.Module = {
        citacText: text,
        citacPage: page,
        onRuntimeInitialized: start,
        onAbort: () => showProblem('load'),
    };
})();
