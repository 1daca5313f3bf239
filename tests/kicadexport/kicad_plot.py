#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""KiCad's own Gerber files of a board's copper, after KiCad refilled its zones.

    kicad_plot.py BOARD.kicad_pcb FOLDER LAYER...

Writes FOLDER/LAYER.gbr for each KiCad layer name given ("F.Cu", "B.Cu"):
coordinates in mm from the board's origin (KiCad's auxiliary origin), y
up, no drill marks.
"""
import os
import sys

import pcbnew


def main():
    board = pcbnew.LoadBoard(sys.argv[1])
    folder = sys.argv[2]
    pcbnew.ZONE_FILLER(board).Fill(board.Zones())
    controller = pcbnew.PLOT_CONTROLLER(board)
    options = controller.GetPlotOptions()
    options.SetOutputDirectory(folder)
    options.SetUseAuxOrigin(True)
    options.SetDrillMarksType(pcbnew.PCB_PLOT_PARAMS.NO_DRILL_SHAPE)
    options.SetPlotFrameRef(False)
    options.SetUseGerberProtelExtensions(False)
    options.SetCreateGerberJobFile(False)
    for name in sys.argv[3:]:
        controller.SetLayer(board.GetLayerID(name))
        controller.OpenPlotfile(name.replace(".", "_"), pcbnew.PLOT_FORMAT_GERBER, name)
        controller.PlotLayer()
        controller.ClosePlot()
        plotted = controller.GetPlotFileName()
        os.replace(plotted, os.path.join(folder, name + ".gbr"))


if __name__ == "__main__":
    main()
