"""Bytes as text that a page can carry inside a script's quoted string or a quoted attribute:
seven bits a character, where base64 carries six. The bits are read from the first byte's highest
on, seven at a time; each group is the character of its own value, except the eight that would
end or change the string or the attribute (NUL, line feed, carriage return, the quotes, '&', '<'
and the backslash): such a group becomes one character from U+0100 on that holds it and the next
group, or, as the last group, one from U+0500 on. Every character is one or two bytes of UTF-8,
so the text takes 8/7 of the bytes' size. src/web/page/bytes.js reads it back."""

# In this order: a group's place in it is what the two-group character holds.
excluded = (0x00, 0x0A, 0x0D, 0x22, 0x26, 0x27, 0x3C, 0x5C)
pair_base = 0x100
last_base = 0x500


def encode(data):
    bits = "".join("{:08b}".format(byte) for byte in data)
    bits += "0" * (-len(bits) % 7)
    groups = [int(bits[i:i + 7], 2) for i in range(0, len(bits), 7)]
    text = []
    at = 0
    while at < len(groups):
        group = groups[at]
        if group not in excluded:
            text.append(chr(group))
            at += 1
        elif at + 1 < len(groups):
            text.append(chr(pair_base + excluded.index(group) * 128 + groups[at + 1]))
            at += 2
        else:
            text.append(chr(last_base + excluded.index(group)))
            at += 1
    return "".join(text)
