"""What the Windows tests read in the probe's lines: each step's lines, and what each press was
heard to announce; and the states a run of presses from the start is read out with."""

# The state at the start, before any press.
START = 'Vstup in: 0. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.'

# From the start: the input clicked three times, then pressed by Space and by Enter; a reset; a
# reset that changes nothing; the input again. Each press reads out the whole state it made.
STATES = ['Vstup in: 1. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.',
          'Vstup in: 0. Výstupy d c b a: 0 0 0 1. Počet impulzů: 1.',
          'Vstup in: 1. Výstupy d c b a: 0 0 0 1. Počet impulzů: 1.',
          'Vstup in: 0. Výstupy d c b a: 0 0 1 0. Počet impulzů: 2.',
          'Vstup in: 1. Výstupy d c b a: 0 0 1 0. Počet impulzů: 2.',
          'Vstup in: 0. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.',
          'Vstup in: 0. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.',
          'Vstup in: 1. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.']

PRESS_STEPS = ('click:0', 'click:1', 'key:space', 'key:enter')


def lines_after(lines, step):
    """The probe's lines for one step (the first with that name after the previous ones)."""
    start = lines.index('step ' + step)
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith('step ')),
               len(lines))
    return lines[start + 1:end]


def heard_per_press(lines, prefix):
    """For each press, in order, the lines heard during it that start with `prefix`."""
    return [[line for line in lines_after(lines[index:], step[len('step '):])
             if line.startswith(prefix)]
            for index, step in enumerate(lines)
            if step in ['step ' + press for press in PRESS_STEPS]]
