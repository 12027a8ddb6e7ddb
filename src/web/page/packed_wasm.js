// The single file's wasm is inside it, deflated (zlib's format): the browser inflates it where it
// can, else citacInflate does, and the program is handed the compiled module instead of fetching
// its wasm.
function citacUsePackedWasm(packed, size) {
    if (!window.Module)
        return;
    function inflated() {
        const bytes = Uint8Array.from(atob(packed), (c) => c.charCodeAt(0));
        if (typeof DecompressionStream !== 'function')
            return Promise.resolve().then(() => citacInflate(bytes.subarray(2), size));
        const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
        return new Response(stream).arrayBuffer();
    }
    Module.instantiateWasm = (imports, receive) => {
        inflated().then((wasm) => WebAssembly.instantiate(wasm, imports))
            .then((made) => receive(made.instance, made.module), () => citacProblem('load'));
        return {};
    };
}
