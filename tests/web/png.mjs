// Reads a browser's screenshot: an 8-bit RGB or RGBA PNG, not interlaced, as every engine's
// driver gives them.
import zlib from 'node:zlib';

// The whole picture: its size, its channels a pixel and its pixels line by line.
export function decode(png) {
    let at = 8;
    let width = 0;
    let height = 0;
    let channels = 0;
    const data = [];
    while (at < png.length) {
        const length = png.readUInt32BE(at);
        const type = png.toString('latin1', at + 4, at + 8);
        const body = png.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, colourType, , , interlace] = body.subarray(8);
            channels = {2: 3, 6: 4}[colourType];
            if (depth !== 8 || !channels || interlace)
                throw new Error(`PNG of depth ${depth}, colour type ${colourType}: not read here`);
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    // Each line is filtered against the line above and the pixel to the left (PNG's filters).
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? pixels[y * stride + i - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
            const upLeft = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
            let predicted = 0;
            if (filter === 1)
                predicted = left;
            else if (filter === 2)
                predicted = up;
            else if (filter === 3)
                predicted = (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - upLeft;
                const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
                predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
            }
            pixels[y * stride + i] = (line[i] + predicted) & 255;
        }
    }
    return {width, height, channels, pixels};
}

// The [r, g, b] at CSS px (x, y) of a screenshot taken at `scale` device pixels per CSS px.
export function pixelOf(png, x, y, scale) {
    const {width, height, channels, pixels} = decode(png);
    const [column, row] = [Math.floor(x * scale), Math.floor(y * scale)];
    if (column >= width || row >= height)
        throw new Error(`(${x}, ${y}) lies outside the ${width} x ${height} screenshot`);
    const at = (row * width + column) * channels;
    return [pixels[at], pixels[at + 1], pixels[at + 2]];
}
