"""The thickness from interference maxima, against the formula by hand."""
import numpy
import pytest

import lumo


def test_the_thickness_is_the_laboratorys_formula():
    maxima = numpy.array([1000.0, 1040.0, 1082.5, 1127.0], dtype=numpy.float32)
    n = 3.5
    mean = maxima.astype(float).mean()
    spacing = numpy.diff(maxima.astype(float)).mean()
    expected = numpy.float32(mean ** 2 / (1000 * abs(spacing) * 2 * n))
    t = lumo.thickness(maxima, index=n)
    assert t.thickness_um == pytest.approx(float(expected), rel=2e-7)
    assert float(t) == t.thickness_um
    # The box's text: the 7 digits of a float, cut to its first 6 characters.
    assert t.text == (" " + f"{numpy.float32(t.thickness_um)}")[:6]


def test_the_order_in_which_maxima_were_marked_does_not_matter():
    m = [1000.0, 1040.0, 1082.5]
    assert lumo.thickness(m, index=2).thickness_um == lumo.thickness(m[::-1], index=2).thickness_um


@pytest.mark.parametrize("maxima,index,number", [
    ([1000.0], 3.5, 11),
    ([1000.0, 1000.0], 3.5, 11),
    ([1000.0, 1040.0], 0.0, 11),
    ([1000.0, 1040.0], -1.0, 5),
    (list(range(1000, 1101)), 3.5, 9),  # 101 maxima: beyond the table of 100
])
def test_a_thickness_that_cannot_be_computed_raises(maxima, index, number):
    with pytest.raises(lumo.RunError) as raised:
        lumo.thickness(maxima, index=index)
    assert raised.value.number == number
