-- Demo plant for the weighing session: who may weigh how, the cattle
-- classifications, lots of each user and species, recipients and tares,
-- warehouses and storage addresses, box numbering and box-label layouts,
-- destination markets behind the orders, printer graphics, and boxes in
-- stock for today's orders.  Ids follow 0002 (lines 1..11, tables
-- <line><nn>, orders <table><n>).
--
-- Applied once per database after 0002, as postgres, in one transaction.

-------------------------------------------------------------------------------
-- Configuration, company data
-------------------------------------------------------------------------------

UPDATE kavro.config_kavro
   SET imprimir_etq_quarteio = 1,
       arquivo_balanca_desossa = NULL
 WHERE id_config_kavro = 1;

UPDATE kavro_fis.empresa SET sif = '1234' WHERE codigo_empresa = 1;
UPDATE kavro_fis.empresa SET sif = '4321' WHERE codigo_empresa = 2;

-- Company 1: six-digit box numbers followed by the factory code; company 2
-- leaves the default (eight digits, no factory code).
INSERT INTO kavro_pcp.parametro_numero_etiqueta
       (id_parametro_numero_etiqueta, codigo_empresa, formato_numero_caixa, imprime_empresa)
VALUES (1, 1, '000000', 1),
       (2, 2, NULL, 0);

-- Company 2 is enabled for the European Union, company 1 is not.
INSERT INTO kavro_pec.parametros (codigo_empresa, habilitado_ue)
VALUES (1, 0),
       (2, 1);

-------------------------------------------------------------------------------
-- Employees
-------------------------------------------------------------------------------
-- operador and supervisor may weigh in every way; encarregado neither
-- weighs manually nor confirms automatically, so the session shows the
-- "Manual" mode disabled for that user.

INSERT INTO kavro_rh.funcionario
       (id_funcionario, nome, username, permite_pesagem_desossa_manual, pesagem_desossa_manual,
        permitir_pesagem_desossa_aut, pesagem_desossa_leitor)
VALUES (1, 'OPERADOR DA DESOSSA',    'operador',    1, 1, 1, 1),
       (2, 'SUPERVISOR DE PRODUÇÃO', 'supervisor',  1, 1, 1, 1),
       (3, 'ENCARREGADO DA LINHA',   'encarregado', 0, 0, 0, 1);

-------------------------------------------------------------------------------
-- Cattle classifications
-------------------------------------------------------------------------------

INSERT INTO kavro_pec.especie_gado (id_especie_gado, descricao, codigo_empresa)
VALUES (1, 'BOVINO',    NULL),
       (2, 'SUÍNO',     1),
       (3, 'BUBALINO',  1);

INSERT INTO kavro_pec.tipificacao_gado (id_tipificacao_gado, descricao)
VALUES (1, 'MACHO INTEIRO'),
       (2, 'MACHO CASTRADO'),
       (3, 'FÊMEA');

INSERT INTO kavro_pec.qualidade_carcaca (id_qualidade_carcaca, descricao)
VALUES (1, 'PADRÃO'),
       (2, 'PREMIUM'),
       (3, 'INDUSTRIAL');

-------------------------------------------------------------------------------
-- Lots: users, species, families
-------------------------------------------------------------------------------
-- encarregado sees only the males' lot; the branch's lot is supervisor's.
-- The hanging-rail tables (origin 'T') take the reprocessing lot.

INSERT INTO kavro_pcp.parametro_lote (id_parametro_lote, codigo_empresa, numero_lote, descricao, origem, operacao)
VALUES (5, 1, 4001, 'LOTE REPROCESSO TENDAL', 'T', 'R');

INSERT INTO kavro_pcp.parametro_lote_usuario (id_parametro_lote, usuario)
VALUES (1, 'operador'), (2, 'operador'), (3, 'operador'), (5, 'operador'),
       (1, 'supervisor'), (2, 'supervisor'), (3, 'supervisor'), (4, 'supervisor'), (5, 'supervisor'),
       (1, 'encarregado');

INSERT INTO kavro_pcp.parametro_lote_especie (id_parametro_lote, id_especie_gado)
VALUES (1, 1), (2, 1), (2, 3), (3, 2), (4, 1), (5, 1);

INSERT INTO kavro_pcp.familia_lote (id_familia, id_parametro_lote)
VALUES (1, 1), (1, 2), (2, 2), (3, 1), (5, 3), (1, 4), (1, 5);

-------------------------------------------------------------------------------
-- Materials, raw-material families, compositions, technical sheets
-------------------------------------------------------------------------------

INSERT INTO kavro_mat.material (codigo_material, descricao, id_layout_exp)
SELECT 'M' || p.codigo_produto, p.descricao,
       CASE p.codigo_produto WHEN '1001' THEN 1 WHEN '1002' THEN 2 WHEN '4001' THEN 2 END
  FROM kavro_ven.produto p;

UPDATE kavro_ven.produto SET codigo_material = 'M' || codigo_produto;

INSERT INTO kavro_pcp.familia_materia_prima (id_familia, codigo_material)
VALUES (1, 'M9001'), (1, 'M1001'), (1, 'M1002'), (1, 'M1003'),
       (2, 'M9002'), (2, 'M1009'),
       (3, 'M3001'), (3, 'M3002'), (3, 'M3003'),
       (5, 'M2001'), (5, 'M2002');

-- MAMINHA (6) is reclassified from ALCATRA (3) alone; CUPIM (7) is a packing
-- list of two products and never counts as a reclassification.
INSERT INTO kavro_ven.composicao
       (id_composicao, sequencial_produto, sequencial_produto_componente, quantidade, romaneio_composicao)
VALUES (1, 6, 3, 1, 0),
       (2, 7, 5, 1, 1),
       (3, 7, 9, 1, 1);

-- The sheet of CONTRAFILE (1) lets the line take FRALDINHA (4) for
-- ALCATRA (3).
INSERT INTO kavro_pcp.ficha_tecnica (id_ficha_tecnica, sequencial_produto, descricao)
VALUES (1, 1, 'FICHA CONTRAFILE');

INSERT INTO kavro_pcp.ficha_tecnica_item
       (id_ficha_tecnica_item, id_ficha_tecnica, codigo_material, quantidade, alteracao_producao)
VALUES (1, 1, 'M1003', 1, 1);

INSERT INTO kavro_pcp.ficha_tecnica_item_sub (id_ficha_tecnica_item_sub, id_ficha_tecnica_item, codigo_material)
VALUES (1, 1, 'M1004');

-------------------------------------------------------------------------------
-- Tares and recipients
-------------------------------------------------------------------------------

UPDATE kavro_ven.produto SET tara_carretilha = 3.500, tara_gancheira = 1.100, tara_balancim = 0.600
 WHERE sequencial_produto = 1;
UPDATE kavro_ven.produto SET tara_carretilha = 3.300
 WHERE sequencial_produto IN (2, 3);
UPDATE kavro_ven.produto SET dias_validade = 90
 WHERE sequencial_produto <= 15;
UPDATE kavro_ven.produto SET dias_validade = 30
 WHERE sequencial_produto > 15;
-- Offal is weighed in recipients with rods.
UPDATE kavro_ven.produto SET utiliza_recipiente_industrial = 1, tara_vara = 0.350
 WHERE sequencial_produto = 13;

INSERT INTO kavro_pcp.recipiente_industrial (id_recipiente_industrial, codigo, descricao, peso)
VALUES (1, 1, 'CARRINHO INOX',         12.000),
       (2, 2, 'CAIXA PLÁSTICA 20 KG',   1.800),
       (3, 3, 'BANDEJA INOX',           2.500);

-------------------------------------------------------------------------------
-- Warehouses and storage addresses
-------------------------------------------------------------------------------

INSERT INTO kavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, devolucao)
VALUES (1, 1, 'ALMOXARIFADO DESOSSA',          0),
       (2, 1, 'ALMOXARIFADO INDUSTRIALIZADOS', 0),
       (5, 2, 'ALMOXARIFADO FILIAL',           0),
       (9, 1, 'ALMOXARIFADO DEVOLUÇÃO',        1);

INSERT INTO kavro_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, busca, descricao)
VALUES (10, 1, 'A01', 'CÂMARA 1 - RUA A'),
       (11, 1, 'A02', 'CÂMARA 1 - RUA B'),
       (12, 1, 'B01', 'CÂMARA 2 - RUA A'),
       (13, 1, 'T01', 'TENDAL'),
       (14, 1, 'A00', 'ANTECÂMARA'),
       (20, 2, 'I01', 'INDUSTRIALIZADOS - RUA A'),
       (21, 2, 'I02', 'INDUSTRIALIZADOS - RUA B'),
       (30, 1, 'M01', 'MIÚDOS - RUA A'),
       (31, 1, 'M02', 'MIÚDOS - RUA B'),
       (50, 5, 'F01', 'FILIAL - CÂMARA 1'),
       (90, 9, 'D01', 'DEVOLUÇÃO - QUARENTENA');

INSERT INTO kavro_ven.parametros (codigo_empresa, almoxarifado_devolucao)
VALUES (1, 9),
       (2, NULL);

-------------------------------------------------------------------------------
-- Box-label layouts
-------------------------------------------------------------------------------
-- 30 characters: box number (6), factory (3), product (6), weight (6),
-- production date (6), check digits (3).  9 characters: the box number
-- and the factory code of the company's own labels.

INSERT INTO kavro_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
VALUES (1, 30, 'ETIQUETA CAIXA 30 POSIÇÕES'),
       (2, 9,  'NÚMERO DA CAIXA');

INSERT INTO kavro_pcp.item_parametro_codigo_barras
       (id_item_parametro_codigo_barras, id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
VALUES (1, 1, 'NUMERO_CAIXA',   1,  6),
       (2, 1, 'CODIGO_FABRICA', 7,  3),
       (3, 1, 'CODIGO_PRODUTO', 10, 6),
       (4, 1, 'PESO',           16, 6),
       (5, 1, 'DATA_PRODUCAO',  22, 6),
       (6, 2, 'NUMERO_CAIXA',   1,  6),
       (7, 2, 'CODIGO_FABRICA', 7,  3);

-------------------------------------------------------------------------------
-- Destination markets and sale orders
-------------------------------------------------------------------------------
-- Table 101 has an item sold to the European Union and items without a
-- sale order (internal market); table 601 one item sold to Chile; table
-- 801 only items for the internal market; table 301 has no items.

INSERT INTO kavro_pec.destino_abate
       (id_destino_abate, descricao, sigla, tipo_destino, mercado_interno, data_abate, ph, tempo_maturacao,
        classificado_abate, imprime_etiqueta, layout_etiqueta, quantidade_tempo, modelo_rastreabilidade,
        exigencia_cronologia, mes_minino_cronologia, mes_maximo_cronologia,
        minimo_ph, limite_ph, minimo_ph_maturado, limite_ph_maturado)
VALUES (1, 'MERCADO INTERNO', 'MI', 'D', 1, 0, 0, 0, 0, 1, 2,    NULL, 'N', 0, NULL, NULL, NULL, NULL, NULL, NULL),
       (2, 'UNIÃO EUROPEIA',  'UE', 'D', 0, 1, 1, 1, 1, 1, 1,    24,   'S', 1, 0,    30,   5.50, 5.80, 5.50, 6.00),
       (3, 'CHILE',           'CL', 'D', 0, 0, 1, 0, 0, 1, 1,    NULL, 'B', 1, 6,    36,   5.40, 5.90, NULL, NULL),
       (4, 'BRASIL',          'BR', 'P', 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO kavro_ven.ordem_venda (id_ordem_venda, codigo_empresa, id_destino_abate)
VALUES (70001, 1, 3),
       (70002, 1, 2);

INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade, id_ordem_venda)
VALUES (6, 801, 13, 250, NULL),
       (7, 801, 14, 60,  NULL);

-------------------------------------------------------------------------------
-- Printer graphics
-------------------------------------------------------------------------------

INSERT INTO kavro_pcp.pacote_grf (id_pacote_grf, descricao)
VALUES (1, 'LOGOTIPOS'),
       (2, 'SELOS SIF');

INSERT INTO kavro_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo)
VALUES (1, 1, 'LOGO.GRF',  '~DGR:LOGO.GRF,00008,001,FFFFFFFFFFFFFFFF'),
       (2, 2, 'SIF.GRF',   '~DGR:SIF.GRF,00008,001,F0F0F0F0F0F0F0F0'),
       (3, 2, 'SIFUE.GRF', '~DGR:SIFUE.GRF,00008,001,0F0F0F0F0F0F0F0F');

INSERT INTO kavro_ven.layout_exp_grf (id_layout_exp, id_pacote_grf)
VALUES (1, 1),
       (2, 1),
       (2, 2);

-------------------------------------------------------------------------------
-- Boxes in stock for today's orders
-------------------------------------------------------------------------------
-- Numbers as company 1 prints them: six digits and the factory code.  Two
-- boxes hang on hook rail 1; one box is already consumed.  Order 1012 was
-- received from traced item 900, whose boxes give its average piece weight.

UPDATE kavro_pcp.ordem_producao SET id_recepcao_item_rastreado = 900 WHERE id_ordem_producao = 1012;

INSERT INTO kavro_pcp.lote_entrada
       (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, data_producao, data_validade, data_abate,
        codigo_almoxarifado, id_endereco_almoxarifado, id_rastreio_origem, id_gancheira, id_parametro_lote,
        especie_movimento, codigo_sif, origem, producao, desossa, liberado, bloqueado, cancelado,
        data_cancelamento, usuario_cancelamento)
VALUES (1, '000101001', 18, 62.400, 1, current_date - 1, current_date + 89, current_date - 1, 1, 13, NULL, NULL, 1, 'E', '1234', 'QA', 1, 0, 1, 0, 0, NULL, NULL),
       (2, '000102001', 18, 58.900, 1, current_date - 1, current_date + 89, current_date - 1, 1, 13, NULL, NULL, 1, 'E', '1234', 'QA', 1, 0, 1, 0, 0, NULL, NULL),
       (3, '000103001', 19, 49.700, 1, current_date - 1, current_date + 89, current_date - 1, 1, 13, NULL, 1,    2, 'E', '1234', 'QA', 1, 0, 1, 0, 0, NULL, NULL),
       (4, '000104001', 19, 51.200, 1, current_date - 1, current_date + 89, current_date - 1, 1, 13, NULL, 1,    2, 'E', '1234', 'QA', 1, 0, 1, 0, 0, NULL, NULL),
       (5, '000105001', 2,  1.400,  1, current_date - 1, current_date + 89, current_date - 1, 1, 10, 900,  NULL, 1, 'E', '1234', 'R',  1, 0, 1, 0, 0, NULL, NULL),
       (6, '000106001', 2,  1.100,  1, current_date - 1, current_date + 89, current_date - 1, 1, 10, 900,  NULL, 1, 'E', '1234', 'R',  1, 0, 1, 0, 0, NULL, NULL),
       (7, '000107001', 3,  18.500, 1, current_date - 1, current_date + 89, current_date - 1, 1, 11, NULL, NULL, 2, 'E', '1234', 'QA', 1, 0, 1, 0, 1,
        current_date, 'operador');

SELECT setval('kavro_pcp.sq_lote_entrada', (SELECT max(id_lote_entrada) FROM kavro_pcp.lote_entrada));
SELECT setval('kavro_pcp.sq_numero_caixa', 107);

-------------------------------------------------------------------------------
-- Weighings: classifications and a recipient used today
-------------------------------------------------------------------------------

UPDATE kavro_pec.pesagem_desossa
   SET id_especie_gado = 1, id_tipificacao_gado = 1, id_qualidade_carcaca = 1
 WHERE id_ordem_producao IN (1011, 1012, 1013, 1031, 2011, 11011, 11012, 11013);
UPDATE kavro_pec.pesagem_desossa
   SET id_especie_gado = 2, id_tipificacao_gado = 3, id_qualidade_carcaca = 2
 WHERE id_ordem_producao = 3011;

-- The offal line weighed liver in plastic boxes with rods today.
INSERT INTO kavro_pec.pesagem_desossa
       (id_ordem_producao, numero, peso, sequencial_produto, id_parametro_lote, forma_entrada, data_movimento,
        nome_terminal, usuario, id_especie_gado, id_tipificacao_gado, id_qualidade_carcaca,
        id_recipiente_industrial, peso_recipiente, qtde_vara, tara_total_vara)
VALUES (8011, 3, 12.050, 13, 1, 'B', localtimestamp(0) - interval '20 minutes', 'DEMO', 'operador', 1, 1, 1,
        2, 1.800, 3, 1.050);
