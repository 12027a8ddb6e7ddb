'use strict';
// The page around the counter's window. The program (its script and wasm) owns the window:
// it paints the whole drawing, texts included, into its own pixels, runs the handlers and says
// what changed; this script only puts those pixels on the canvas and shows the buttons and the
// screen reader's texts.
(function () {
    const problems = {
        wasm: 'Čítač se nepodařilo spustit: tento prohlížeč neumí WebAssembly.',
        load: 'Čítač se nepodařilo spustit: část stránky se nenačetla. Otevřete ji prosím znovu.',
        old: 'Čítač se nepodařilo spustit: tento prohlížeč je příliš starý. Čítač běží ' +
            'v prohlížeči Chrome nebo Edge 95, Firefox 100, Safari 15.2 (iPadOS 15.2) ' +
            'a jejich novějších verzích.',
        disk: 'Tuto složku je třeba otevřít přes webový server. Bez serveru otevřete soubor ' +
            'citac.html z této složky, který funguje i přímo z disku.',
        handler: 'Akci se nepodařilo dokončit, Čítač ale pracuje dál. Chyba: ',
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
        // The first frame and its buttons, shown before the program ran, go with it.
        shown.textContent = '';
    }
    window.citacProblem = showProblem;

    // Registered before anything else can fail: a piece that fails before the window is up (the
    // wasm fetched from disk, or something this browser lacks) may end in an error nobody
    // catches; the page then says so instead of staying blank.
    let ready = false;
    window.addEventListener('error', () => ready || showProblem('load'));
    window.addEventListener('unhandledrejection', () => ready || showProblem('load'));

    // The window: the canvas that shows the program's pixels, and the buttons above it.
    // The window's face is laid out in layout pixels and scaled as a whole to its shown size.
    // The page comes with the face as it first opens, a picture of the first frame and the
    // buttons, which the program takes over.
    const scaledFace = shown.querySelector('.face') || document.createElement('div');
    scaledFace.className = 'face';
    const canvas = document.createElement('canvas');
    canvas.setAttribute('role', 'img');
    const drawingDescription = document.createElement('span');
    drawingDescription.id = 'drawing-description';
    drawingDescription.hidden = true;
    canvas.setAttribute('aria-describedby', drawingDescription.id);
    let context = null;
    let image = null;
    let drawing = null;
    const buttons = [];
    const buttonRects = [];
    const descriptions = [];
    let buttonFamilies = '"DejaVu Sans", sans-serif';
    // Whether this browser keeps a canvas that is read often in memory: it says so where it does.
    function keptInMemory() {
        const probe = document.createElement('canvas').getContext('2d',
                                                                   {willReadFrequently: true});
        return !!(probe && probe.getContextAttributes &&
                  probe.getContextAttributes().willReadFrequently);
    }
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
    // The state is read out once after every press, as on the desktop, also after one that
    // changes nothing (a reset when all is zero): each press writes it into the live region as a
    // new text node, which the region announces as an addition. Orca drops an addition with the
    // same text as the one before it, so every other one ends in a no-break space, which it
    // does not speak.
    let stateText = '';
    let odd = false;
    function announce() {
        odd = !odd;
        state.replaceChildren(stateText + (odd ? '\u00a0' : ''));
    }
    function setAttribute(element, name, value) {
        if (element.getAttribute(name) !== value)
            element.setAttribute(name, value);
    }
    const shows = {
        c: (index, caption) => setText(buttons[index], caption),
        n: (index, name) => setAttribute(buttons[index], 'aria-label', name),
        d: (index, description) => setText(descriptions[index], description),
        N: (index, name) => setAttribute(canvas, 'aria-label', name),
        D: (index, description) => {
            setText(drawingDescription, description);
            stateText = description;
        },
    };
    const page = {
        open(width, height) {
            drawing = {width, height};
            scaledFace.style.width = width + 'px';
            scaledFace.style.height = height + 'px';
            canvas.style.width = width + 'px';
            canvas.style.height = height + 'px';
            // Over the first frame's picture, beneath the buttons.
            scaledFace.insertBefore(canvas, scaledFace.querySelector('button'));
            scaledFace.appendChild(drawingDescription);
            if (!scaledFace.parentNode)
                shown.appendChild(scaledFace);
        },
        addButton(name, x, y, width, height, pixelHeight, bold) {
            const button = document.getElementById(name) || document.createElement('button');
            const description = document.createElement('span');
            const index = buttons.length;
            button.type = 'button';
            button.id = name;
            button.style.font = (bold ? 'bold ' : '') + pixelHeight + 'px ' + buttonFamilies;
            description.id = name + '-description';
            description.hidden = true;
            button.setAttribute('aria-describedby', description.id);
            button.addEventListener('click', () => {
                Module._citac_press(index);
                announce();
            });
            if (!button.parentNode)
                scaledFace.appendChild(button);
            scaledFace.appendChild(description);
            buttons.push(button);
            buttonRects.push({x, y, width, height});
            descriptions.push(description);
        },
        // The program's pixels, `width` × `height` device pixels at `pixels` in its memory; the
        // box at (x, y) changed. The canvas shows them as they are, never smoothed.
        showPixels(heap, pixels, width, height, x, y, boxWidth, boxHeight) {
            if (canvas.width !== width || canvas.height !== height || !context) {
                canvas.width = width;
                canvas.height = height;
                // Kept in memory, not on the GPU: each click writes a few small boxes of it.
                // Opaque, as every pixel of the program's is, where the browser says it keeps
                // it so: Chromium's put is cheaper then, and WebKit's into a canvas on the GPU
                // (Safari before 18 has no willReadFrequently) measured slower.
                context = canvas.getContext('2d',
                                            {willReadFrequently: true, alpha: !keptInMemory()});
                context.imageSmoothingEnabled = false;
                image = null;
            }
            // The view is made again only when the program's memory has grown or moved.
            if (!image || image.data.buffer !== heap.buffer || image.data.byteOffset !== pixels)
                image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, width * height * 4),
                                      width, height);
            context.putImageData(image, 0, 0, x, y, boxWidth, boxHeight);
        },
        // The texts that changed, all in one: each a letter for what it is, a button's index as
        // one character from '0' and the text, U+001E between them. Each text is cut out of the
        // whole once, not split off first (a click's strings cost more than their writes). The
        // last has no U+001E after it: indexOf's -1, unsigned, lies past the end.
        showTexts(changes) {
            for (let at = 0, end; at < changes.length; at = end + 1) {
                end = changes.indexOf('\x1e', at) >>> 0;
                shows[changes[at]](changes.charCodeAt(at + 1) - 48, changes.slice(at + 2, end));
            }
        },
        // A handler failed. The window stays as the handler left it and goes on; the message,
        // below it so that nothing moves under the pointer, is read out at once.
        showError(message) {
            const problem = document.getElementById('problem');
            problem.setAttribute('role', 'alert');
            problem.textContent = problems.handler + message;
            problem.hidden = false;
        },
    };

    // Only the buttons take the focus: a press anywhere else on the page, the drawing or the
    // margin beside it, keeps it where it is, as in the window.
    document.addEventListener('mousedown', (event) => {
        if (ready && !(event.target instanceof HTMLButtonElement))
            event.preventDefault();
    });

    // As in the window, an arrow key moves the focus to the other button (with two, every
    // direction leads there) and presses nothing; the page does not scroll with it.
    const arrows = {ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1};
    shown.addEventListener('keydown', (event) => {
        const from = buttons.indexOf(event.target);
        const step = arrows[event.key];
        if (from < 0 || !step || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey)
            return;
        event.preventDefault();
        buttons[(from + step + buttons.length) % buttons.length].focus();
    });

    // The display as the program sizes its drawing for it: device pixels per layout pixel (the
    // device pixel ratio, or what the window's fit asks for) and the screen in device pixels.
    function display(perPixel) {
        const ratio = window.devicePixelRatio || 1;
        return [perPixel, Math.round(screen.width * ratio), Math.round(screen.height * ratio)];
    }
    // The whole number of device pixels per layout pixel the program makes its drawing at.
    function madeAt(perPixel) {
        return Module._citac_drawing_scale(...display(perPixel));
    }

    // A finger needs a target of 24 x 24 CSS pixels: a button whose face is smaller at `scale`
    // reaches that far around it, in whole layout pixels.
    const touchTarget = 24;
    function reach(size, scale) {
        return Math.max(0, Math.ceil((touchTarget / scale - size) / 2));
    }
    function grown(rect, scale) {
        const x = reach(rect.width, scale);
        const y = reach(rect.height, scale);
        return {x, y, left: rect.x - x, top: rect.y - y, right: rect.x + rect.width + x,
            bottom: rect.y + rect.height + y};
    }
    function targetsApart(scale) {
        const targets = buttonRects.map((rect) => grown(rect, scale));
        return targets.every((a, i) => targets.every((b, j) => j <= i || a.right <= b.left ||
            b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top));
    }

    // The part of the viewport the user sees, in CSS pixels as if unzoomed: a phone's address
    // bar and keyboard take some of its height, and a pinch-zoom takes nothing.
    function visibleRoom() {
        const visible = window.visualViewport;
        const root = document.documentElement;
        if (!visible)
            return {width: root.clientWidth, height: root.clientHeight};
        return {width: Math.min(root.clientWidth, visible.width * visible.scale),
            height: Math.min(root.clientHeight, visible.height * visible.scale)};
    }
    // Shown full screen or as an installed app, the page is the window's alone.
    function ownsScreen() {
        return !!document.fullscreenElement || (!!window.matchMedia &&
            matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches);
    }

    // How the window is shown: the device pixels per layout pixel to ask the program for, the
    // CSS pixels per layout pixel, and whether the browser smooths the drawing. Each picture
    // pixel is the program's whole number of device pixels, so that every line keeps one width;
    // at a fractional ratio the window is then a little smaller or larger than its layout size.
    // Only a zoom out, which no whole number can follow, is smoothed.
    //
    // Full screen or as an installed app (a projector), the window fills the screen at the
    // largest whole number of device pixels per picture pixel that fits, where that is more than
    // the ratio's own (a phone's installed app is fitted as its page is). A touch screen that
    // does not hold the window where the user sees it (a phone) shows all of it, at a whole
    // number of device pixels per picture pixel when that is the nearest to the room's own
    // scale, else at the room's own scale, smoothed: a sharp window there would leave up to half
    // the room empty. No fit goes below the scale at which the buttons' touch targets still keep
    // apart. A browser's zoom makes the viewport smaller too, but a zoom must enlarge the window,
    // so a screen with a fine pointer is never fitted otherwise: it scrolls.
    function chooseFit() {
        const ratio = window.devicePixelRatio || 1;
        if (ratio < 1)
            return {perPixel: ratio, scale: 1, smooth: true};
        const room = visibleRoom();
        const across = Math.min(room.width / drawing.width, room.height / drawing.height) * ratio;
        const whole = Math.floor(across);
        if (ownsScreen() && whole > madeAt(ratio))
            return {perPixel: whole, scale: madeAt(whole) / ratio, smooth: false};
        const sharp = {perPixel: ratio, scale: madeAt(ratio) / ratio, smooth: false};
        const fits = drawing.width * sharp.scale <= room.width &&
            drawing.height * sharp.scale <= room.height;
        if (fits || !window.matchMedia || !matchMedia('(pointer: coarse)').matches)
            return sharp;
        if (whole >= 1 && across - whole < 0.5 && targetsApart(whole / ratio))
            return {perPixel: whole, scale: madeAt(whole) / ratio, smooth: false};
        if (targetsApart(across / ratio))
            return {perPixel: Math.ceil(across), scale: across / ratio, smooth: true};
        return sharp;
    }

    // The window in the middle of the room it has, and at the top-left where it is larger, so
    // that all of it can be scrolled to. It moves by whole CSS pixels that are whole device
    // pixels too (4 at a ratio of 1.25), so that each picture pixel stays on its device pixels.
    function centred(size, room, ratio) {
        let step = 1;
        while (step < 8 && Math.abs(step * ratio - Math.round(step * ratio)) > 1e-6)
            ++step;
        return Math.max(0, Math.floor((room - size) / 2 / step) * step);
    }

    // The window's box, `width` x `height` CSS pixels, in the middle of the room.
    function place(width, height) {
        const ratio = window.devicePixelRatio || 1;
        const room = visibleRoom();
        shown.style.width = width + 'px';
        shown.style.height = height + 'px';
        shown.style.marginLeft = centred(width, room.width, ratio) + 'px';
        shown.style.marginTop = centred(height, room.height, ratio) + 'px';
    }

    function showFit() {
        const fit = chooseFit();
        Module._citac_set_scale(...display(fit.perPixel));
        place(drawing.width * fit.scale, drawing.height * fit.scale);
        scaledFace.style.transform = fit.scale === 1 ? '' : 'scale(' + fit.scale + ')';
        shown.classList.toggle('smooth', fit.smooth);
        // A transparent border takes a touch beside a small face.
        buttonRects.forEach((rect, index) => {
            const target = grown(rect, fit.scale);
            const style = buttons[index].style;
            style.left = target.left + 'px';
            style.top = target.top + 'px';
            style.width = target.right - target.left + 'px';
            style.height = target.bottom - target.top + 'px';
            style.borderWidth = target.y + 'px ' + target.x + 'px';
        });
    }

    // Zooming or moving to another display changes the ratio; the drawing follows it. A zoom
    // also resizes the viewport, which some browsers tell before the query changes. The same
    // scale again changes nothing.
    // Safari before 14 has only the older addListener on a media query.
    function followScale() {
        if (!window.matchMedia)
            return;
        const query = matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
        const modern = typeof query.addEventListener === 'function';
        function changed() {
            if (modern)
                query.removeEventListener('change', changed);
            else
                query.removeListener(changed);
            showFit();
            followScale();
        }
        if (modern)
            query.addEventListener('change', changed);
        else
            query.addListener(changed);
    }
    window.addEventListener('resize', () => ready && showFit());
    // A phone's address bar that comes or goes changes only the part the user sees; full
    // screen, the window takes all of it.
    if (window.visualViewport)
        visualViewport.addEventListener('resize', () => ready && showFit());
    document.addEventListener('fullscreenchange', () => ready && showFit());

    function start() {
        Module._citac_open(...display(window.devicePixelRatio || 1));
        // The buttons' touch targets are known once the window is open.
        showFit();
        followScale();
        // The page opens at its origin, as the window does, whatever the viewport.
        if (buttons.length > 0)
            buttons[0].focus({preventScroll: true});
        announce();
        // The canvas shows the same pixels now. The picture is hidden, not taken away: a browser
        // that times the page's largest paint drops a picture taken away before it has told it,
        // and would time a caption as the largest instead, painted later.
        const picture = scaledFace.querySelector('picture');
        if (picture)
            picture.style.visibility = 'hidden';
        ready = true;
        document.documentElement.dataset.ready = 'true';
        // A press's first run costs more than the next (its code cold, the canvas's first small
        // put): it runs once, changing nothing, after the first drawing is on the screen and when
        // the page has nothing else to do.
        const whenIdle = window.requestIdleCallback || ((run) => setTimeout(run, 100));
        requestAnimationFrame(() => setTimeout(() => whenIdle(() => Module._citac_warm_up())));
    }

    // The buttons' captions are in the program's own face, from the bytes it draws the drawing's
    // texts with, which the first frame carries as text (citacBytes); with its size where it is
    // deflated (the single file). Without FontFace they are in an installed DejaVu Sans. The
    // single file's program takes the same bytes.
    const faces = {};
    window.citacFaces = faces;
    if (scaledFace.dataset.family) {
        buttonFamilies = JSON.stringify(scaledFace.dataset.family) + ', ' + buttonFamilies;
        ['normal', 'bold'].forEach((weight) => {
            const name = 'face' + weight[0].toUpperCase() + weight.slice(1);
            if (!scaledFace.dataset[name])
                return;
            const size = scaledFace.dataset[name + 'Size'];
            const bytes = citacBytes(scaledFace.dataset[name]);
            faces[weight] = size ? citacInflate(bytes, Number(size)) : bytes;
            if (typeof FontFace !== 'function' || !document.fonts)
                return;
            const face = new FontFace(scaledFace.dataset.family, faces[weight], {weight});
            face.loaded.catch(() => {});
            document.fonts.add(face);
        });
    }
    // The first frame stands where the program shows its window by the style sheet alone: a
    // layout forced here, or a focus, would delay the first paint, which waits for this script.
    // The program places the window when it takes over. The first button takes the focus once
    // the page is parsed, before the browser tells a screen reader that it has loaded (which
    // then reads its description out once, as it comes); the layout it needs is the first
    // paint's own by then (autofocus would scroll to it).
    document.addEventListener('DOMContentLoaded', () => {
        const firstButton = shown.querySelector('button');
        if (firstButton)
            firstButton.focus({preventScroll: true});
    });

    if (typeof WebAssembly !== 'object') {
        showProblem('wasm');
        return;
    }
    // The program throws and catches WebAssembly's own exceptions, which older browsers cannot
    // compile: a function of one try with a catch_all, asked of the browser's own validator.
    const withExceptions = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0,
        3, 2, 1, 0, 0x0a, 8, 1, 6, 0, 0x06, 0x40, 0x19, 0x0b, 0x0b]);
    if (!WebAssembly.validate(withExceptions)) {
        showProblem('old');
        return;
    }
    window.Module = {
        citacPage: page,
        onRuntimeInitialized: start,
        onAbort: () => showProblem('load'),
    };
})();
