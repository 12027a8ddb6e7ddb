// Inflates a deflate stream (RFC 1951) of `size` bytes, for a browser without
// DecompressionStream (Firefox before 113, Safari before 16.4). It reads a bit at a time: the
// program is inflated once, and this is the smallest way.
function citacInflate(data, size) {
    const out = new Uint8Array(size);
    let at = 0;
    let bit = 0;
    let written = 0;
    function bits(count) {
        let value = 0;
        for (let i = 0; i < count; ++i) {
            if (at >= data.length)
                throw new Error('the packed program ends early');
            value |= (data[at] >> bit & 1) << i;
            if (++bit === 8) {
                bit = 0;
                ++at;
            }
        }
        return value;
    }
    // A canonical Huffman code from its code lengths: how many codes each length has, and the
    // symbols in code order.
    function code(lengths) {
        const counts = new Uint16Array(16);
        const next = new Uint16Array(16);
        const symbols = new Uint16Array(lengths.length);
        for (const length of lengths)
            ++counts[length];
        counts[0] = 0;
        for (let length = 1; length < 15; ++length)
            next[length + 1] = next[length] + counts[length];
        lengths.forEach((length, symbol) => {
            if (length)
                symbols[next[length]++] = symbol;
        });
        return {counts, symbols};
    }
    function decode({counts, symbols}) {
        let value = 0;
        let first = 0;
        let index = 0;
        for (let length = 1; length < 16; ++length) {
            value |= bits(1);
            const count = counts[length];
            if (value - first < count)
                return symbols[index + value - first];
            index += count;
            first = first + count << 1;
            value <<= 1;
        }
        throw new Error('the packed program has a bad code');
    }
    // The lengths' and distances' bases and extra bits.
    function bases(first, count, extra) {
        const base = [first];
        for (let i = 1; i < count; ++i)
            base.push(base[i - 1] + (1 << extra(i - 1)));
        return base;
    }
    const lengthExtra = (i) => (i < 8 || i === 28 ? 0 : (i - 4) >> 2);
    const lengthBase = bases(3, 29, lengthExtra);
    lengthBase[28] = 258;
    const distanceExtra = (i) => (i < 4 ? 0 : (i - 2) >> 1);
    const distanceBase = bases(1, 30, distanceExtra);
    const order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

    for (let last = 0; !last;) {
        last = bits(1);
        const type = bits(2);
        if (type === 0) {
            if (bit) {
                bit = 0;
                ++at;
            }
            const length = data[at] | data[at + 1] << 8;
            at += 4;
            out.set(data.subarray(at, at + length), written);
            at += length;
            written += length;
            continue;
        }
        let literals;
        let distances;
        if (type === 1) {
            const lengths = [];
            for (let symbol = 0; symbol < 288; ++symbol)
                lengths.push(symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8);
            literals = code(lengths);
            distances = code(new Array(30).fill(5));
        } else if (type === 2) {
            const literalCount = bits(5) + 257;
            const distanceCount = bits(5) + 1;
            const lengthCount = bits(4) + 4;
            const codeLengths = new Array(19).fill(0);
            for (let i = 0; i < lengthCount; ++i)
                codeLengths[order[i]] = bits(3);
            const lengthCode = code(codeLengths);
            const lengths = [];
            while (lengths.length < literalCount + distanceCount) {
                const symbol = decode(lengthCode);
                if (symbol < 16) {
                    lengths.push(symbol);
                    continue;
                }
                const repeated = symbol === 16 ? lengths[lengths.length - 1] : 0;
                let times = symbol === 16 ? 3 + bits(2)
                    : symbol === 17 ? 3 + bits(3) : 11 + bits(7);
                while (times--)
                    lengths.push(repeated);
            }
            literals = code(lengths.slice(0, literalCount));
            distances = code(lengths.slice(literalCount));
        } else {
            throw new Error('the packed program has a bad block');
        }
        for (;;) {
            let symbol = decode(literals);
            if (symbol < 256) {
                out[written++] = symbol;
                continue;
            }
            if (symbol === 256)
                break;
            symbol -= 257;
            let length = lengthBase[symbol] + bits(lengthExtra(symbol));
            const distance = decode(distances);
            const back = distanceBase[distance] + bits(distanceExtra(distance));
            while (length--) {
                out[written] = out[written - back];
                ++written;
            }
        }
    }
    if (written !== size)
        throw new Error('the packed program has the wrong size');
    return out;
}
