// Reads back the bytes that the page's build wrote as text, seven bits a character
// (tools/bytes_as_text.py): a character below U+0100 is a group of its own value, one from
// U+0100 on an excluded group and the next one, one from U+0500 on an excluded last group.
function citacBytes(text) {
    const excluded = [0x00, 0x0a, 0x0d, 0x22, 0x26, 0x27, 0x3c, 0x5c];
    let groups = 0;
    for (let i = 0; i < text.length; ++i) {
        const c = text.charCodeAt(i);
        groups += c >= 0x100 && c < 0x500 ? 2 : 1;
    }
    // The padding of the last group is fewer than eight bits.
    const out = new Uint8Array(Math.floor(groups * 7 / 8));
    let held = 0;
    let bits = 0;
    let written = 0;
    function put(group) {
        held = (held << 7 | group) & 0x7fff;
        bits += 7;
        if (bits >= 8) {
            bits -= 8;
            out[written++] = held >> bits & 0xff;
        }
    }
    for (let i = 0; i < text.length; ++i) {
        const c = text.charCodeAt(i);
        if (c < 0x100) {
            put(c);
        } else if (c < 0x500) {
            put(excluded[(c - 0x100) >> 7]);
            put((c - 0x100) & 0x7f);
        } else {
            put(excluded[c - 0x500]);
        }
    }
    return out;
}
