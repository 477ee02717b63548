#!/usr/bin/env python3
"""Draws the tool cursors as 32x32 XPM pictures: a pointer at the top left (the hot spot)
and a small picture of what the tool makes at the bottom right. Run it from this folder
after changing a drawing; the pictures are committed beside it."""

SIZE = 32


class Picture:
    def __init__(self):
        self.px = [['.'] * SIZE for _ in range(SIZE)]

    def dot(self, x, y, c='#'):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c='#'):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def rect(self, l, t, r, b, fill=None):
        if fill:
            for y in range(t + 1, b):
                for x in range(l + 1, r):
                    self.dot(x, y, fill)
        self.line(l, t, r, t)
        self.line(r, t, r, b)
        self.line(r, b, l, b)
        self.line(l, b, l, t)

    def ellipse(self, l, t, r, b, fill=None):
        cx, cy, rx, ry = (l + r) / 2, (t + b) / 2, (r - l) / 2 + 0.3, (b - t) / 2 + 0.3

        def inside(x, y):
            return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

        for y in range(t - 1, b + 2):
            for x in range(l - 1, r + 2):
                if not inside(x, y):
                    continue
                edge = not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if edge:
                    self.dot(x, y)
                elif fill:
                    self.dot(x, y, fill)

    def pointer(self):
        # A plain arrow, white with a black outline, its tip on the hot spot (0, 0).
        rows = [
            "#", "##", "#o#", "#oo#", "#ooo#", "#oooo#", "#ooooo#", "#oooooo#",
            "#ooooooo#", "#oooo####", "#oo#o#", "#o# #o#", "##  #o#", "#    #o#", "     ##",
        ]
        for y, row in enumerate(rows):
            for x, c in enumerate(row):
                if c != ' ':
                    self.dot(x, y, c)

    def xpm(self, name):
        lines = ['/* XPM */', f'static const char *{name}[] = {{', f'"{SIZE} {SIZE} 3 1",',
                 '". c None",', '"# c #000000",', '"o c #FFFFFF",']
        lines += [f'"{"".join(row)}",' for row in self.px]
        lines[-1] = lines[-1].rstrip(',')
        return '\n'.join(lines) + '\n};\n'


def glyphs():
    def link(p):
        p.line(15, 29, 29, 15)
        p.rect(13, 27, 16, 30, 'o')
        p.rect(28, 13, 31, 16, 'o')

    def entity(p):
        p.rect(14, 14, 30, 28, 'o')
        p.line(14, 18, 30, 18)

    def association(p):
        p.ellipse(13, 15, 31, 28, 'o')
        p.line(14, 21, 30, 21)

    def picture(p):
        p.rect(14, 15, 30, 28, 'o')
        p.line(16, 26, 21, 20)
        p.line(21, 20, 24, 23)
        p.line(24, 23, 26, 21)
        p.line(26, 21, 29, 25)
        p.ellipse(25, 17, 28, 19)

    def inheritance(p):
        p.line(22, 14, 14, 28)
        p.line(22, 14, 30, 28)
        p.line(14, 28, 30, 28)

    def constraint(p):
        p.ellipse(15, 15, 29, 29, 'o')
        p.line(19, 19, 25, 25)
        p.line(25, 19, 19, 25)

    def cif(p):
        p.ellipse(15, 15, 29, 29, '#')

    def rule(p):
        p.line(22, 14, 30, 21)
        p.line(30, 21, 22, 28)
        p.line(22, 28, 14, 21)
        p.line(14, 21, 22, 14)

    def line(p):
        p.line(14, 29, 30, 15)

    def arrow(p):
        p.line(14, 29, 30, 15)
        p.line(30, 15, 24, 16)
        p.line(30, 15, 29, 21)

    def rectangle(p):
        p.rect(14, 16, 30, 28)

    def ellipse(p):
        p.ellipse(13, 16, 31, 28)

    def presenter(p):
        p.ellipse(16, 14, 21, 19)
        p.line(18, 20, 18, 25)
        p.line(18, 25, 15, 30)
        p.line(18, 25, 21, 30)
        p.line(15, 22, 30, 16)

    def text(p):
        p.line(15, 15, 29, 15)
        p.line(15, 16, 29, 16)
        p.line(22, 15, 22, 29)
        p.line(21, 15, 21, 29)

    def pencil(p):
        p.line(16, 28, 29, 15)
        p.line(18, 29, 30, 17)
        p.line(29, 15, 30, 17)
        p.line(15, 30, 16, 28)
        p.line(15, 30, 18, 29)

    def breaking(p):
        p.line(14, 28, 20, 18)
        p.line(20, 18, 25, 26)
        p.line(25, 26, 30, 15)
        p.rect(19, 17, 21, 19, 'o')
        p.rect(24, 25, 26, 27, 'o')

    return {
        'lien': link, 'entite': entity, 'association': association, 'image': picture,
        'heritage': inheritance, 'contrainte': constraint, 'cif': cif, 'regle': rule,
        'trait': line, 'fleche': arrow, 'rectangle': rectangle, 'ellipse': ellipse,
        'prof': presenter, 'texte': text, 'crayon': pencil, 'casser_lien': breaking,
    }


if __name__ == '__main__':
    for name, draw in glyphs().items():
        p = Picture()
        p.pointer()
        draw(p)
        with open(f'{name}.xpm', 'w') as f:
            f.write(p.xpm(name))
