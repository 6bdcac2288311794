#!/usr/bin/python3
"""Draws the style sheet's skin pictures into Resources/miroskin/Style."""
import os
import sys

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "miroskin", "Style")


def vertical_gradient(size, top, bottom):
    image = Image.new("RGBA", size)
    draw = ImageDraw.Draw(image)
    width, height = size
    for y in range(height):
        t = y / max(1, height - 1)
        colour = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
        draw.line([(0, y), (width - 1, y)], fill=colour)
    return image


def rounded_button(size, top, bottom, border, radius=4):
    fill = vertical_gradient(size, top, bottom)
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size[0] - 1, size[1] - 1], radius, fill=255)
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    image.paste(fill, (0, 0), mask)
    ImageDraw.Draw(image).rounded_rectangle([0, 0, size[0] - 1, size[1] - 1], radius, outline=border + (255,))
    return image


def sign(kind, colour):
    image = Image.new("RGBA", (22, 22), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([2, 2, 19, 19], outline=colour + (255,), width=2)
    draw.line([(6, 11), (15, 11)], fill=colour + (255,), width=2)
    if kind == "plus":
        draw.line([(11, 6), (11, 15)], fill=colour + (255,), width=2)
    return image


def divider():
    image = Image.new("RGBA", (400, 6), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line([(0, 2), (399, 2)], fill=(40, 40, 40, 255))
    draw.line([(0, 3), (399, 3)], fill=(130, 130, 130, 255))
    return image


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {"divider.png": divider()}
    for kind in ("plus", "minus"):
        pictures["btn_%s.png" % kind] = sign(kind, (230, 230, 230))
        pictures["btn_%s_pushed.png" % kind] = sign(kind, (255, 255, 255))
        pictures["btn_%s_disabled.png" % kind] = sign(kind, (110, 110, 110))
    pictures["combo_border.png"] = rounded_button((40, 24), (250, 250, 250), (205, 205, 205), (90, 90, 90))
    pictures["combo_border_hover.png"] = rounded_button((40, 24), (255, 255, 255), (225, 225, 225), (60, 60, 60))
    pictures["combo_border_disabled.png"] = rounded_button((40, 24), (170, 170, 170), (150, 150, 150), (120, 120, 120))
    for part, width in (("left", 28), ("center", 26), ("right", 27)):
        pictures["minibutton_%s.png" % part] = rounded_button((width, 22), (245, 245, 245), (200, 200, 200), (80, 80, 80), 2)
        pictures["minibutton_%s_lit.png" % part] = rounded_button((width, 22), (255, 255, 255), (225, 225, 225), (60, 60, 60), 2)
        pictures["minibutton_%s_pushed.png" % part] = rounded_button((width, 22), (150, 150, 150), (200, 200, 200), (40, 40, 40), 2)
    for name, image in pictures.items():
        image.save(os.path.join(OUT, name), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
