'use strict';
// What the folder site asks for only once its first frame is on the screen: the program's wasm,
// the app's manifest and the icons (the links in the template #after-first-paint). Asked for with
// the document, they share the network with it, and on a slow one (a phone's) the first paint
// waits for them; the page shows its first frame meanwhile.
(function () {
    if (!window.Module)
        return;
    function afterFirstPaint(then) {
        let done = false;
        const once = () => done || (done = true, then());
        const types = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
        if (types && types.indexOf('paint') >= 0)
            new PerformanceObserver((list, observer) => {
                if (!list.getEntriesByName('first-contentful-paint').length)
                    return;
                observer.disconnect();
                once();
            }).observe({type: 'paint', buffered: true});
        // A browser that keeps its paint timing to itself, or a page in the background, starts
        // the program all the same.
        setTimeout(once, types ? 1000 : 0);
    }
    Module.instantiateWasm = (imports, receive) => {
        afterFirstPaint(() => {
            document.head.appendChild(document.getElementById('after-first-paint').content);
            // Compiled as it comes; a server that does not call it WebAssembly gets it read first.
            const made = WebAssembly.instantiateStreaming ?
                WebAssembly.instantiateStreaming(fetch('citac.wasm'), imports) :
                Promise.reject(new Error('no streaming'));
            made.catch(() => fetch('citac.wasm').then((response) => response.arrayBuffer())
                .then((wasm) => WebAssembly.instantiate(wasm, imports)))
                .then((result) => receive(result.instance, result.module))
                .catch(() => citacProblem('load'));
        });
        return {};
    };
})();
