// The single file's wasm is inside it, deflated (zlib's format) and written as text (citacBytes):
// the browser inflates it where it can, else citacInflate does, and the program is handed the
// compiled module instead of fetching its wasm. It comes without the bytes of the buttons' faces,
// which the page carries already (citacFaces): `faces` says where in the program's memory each
// goes, {weight: [address, size]}, before the program runs.
function citacUsePackedWasm(packed, size, faces) {
    if (!window.Module)
        return;
    // Read after the first paint, which would wait for it: the page shows its first frame
    // until the program runs. A page in the background gets no frames, and waits a little.
    function afterFirstPaint() {
        return new Promise((resolve) => {
            requestAnimationFrame(() => setTimeout(resolve));
            setTimeout(resolve, 100);
        });
    }
    function inflated() {
        const bytes = citacBytes(packed);
        if (typeof DecompressionStream !== 'function')
            return Promise.resolve().then(() => citacInflate(bytes.subarray(2), size));
        const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
        return new Response(stream).arrayBuffer();
    }
    function putFaces(instance) {
        const memory = Object.keys(instance.exports).map((name) => instance.exports[name])
            .find((value) => value instanceof WebAssembly.Memory);
        Object.keys(faces).forEach((weight) => {
            const [address, length] = faces[weight];
            const face = citacFaces[weight];
            if (!face || face.length !== length)
                throw new Error('the page carries no ' + weight + ' face of the program\'s');
            new Uint8Array(memory.buffer, address, length).set(face);
        });
    }
    Module.instantiateWasm = (imports, receive) => {
        afterFirstPaint().then(inflated).then((wasm) => WebAssembly.instantiate(wasm, imports))
            .then((made) => {
                putFaces(made.instance);
                receive(made.instance, made.module);
            }).catch(() => citacProblem('load'));
        return {};
    };
}
